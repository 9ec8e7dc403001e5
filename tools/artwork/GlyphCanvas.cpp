/*
 * Renders a glyph into a square image, scaling its 24-unit square by pixels / 24, e.g. 32 / 24.
 */
#include "GlyphCanvas.h"

#include "ArtOutput.h"

#include <QPainter>

QImage renderGlyph(const Glyph &glyph, int pixels) {
    QImage image = ArtOutput::canvas(QSize(pixels, pixels));
    QPainter p(&image);
    ArtOutput::prepare(p);
    p.scale(pixels / 24.0, pixels / 24.0);
    glyph(p);
    p.end();
    return image;
}
