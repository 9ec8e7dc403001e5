/*
 * Renders the placeholder picture: a grey gradient, a dashed rounded frame, and the noPicture
 * glyph scaled up in the middle.
 */
#include "PlaceholderArt.h"

#include "ArtOutput.h"
#include "Glyphs.h"

#include <QLinearGradient>
#include <QPainter>

void PlaceholderArt::writeAll(ArtOutput &out) {
    const QSize size(200, 150);
    QImage image = ArtOutput::canvas(size, Qt::white);
    QPainter p(&image);
    ArtOutput::prepare(p);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(0xF3, 0xF5, 0xF7));
    fill.setColorAt(1, QColor(0xE2, 0xE6, 0xEA));
    p.fillRect(QRect(QPoint(0, 0), size), fill);
    p.setPen(QPen(QColor(0xC9, 0xD0, 0xD6), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 8, 184, 134), 8, 8);
    // The glyph is scaled 3 times to 72 units, so (200 - 72) / 2 = 64 and (150 - 72) / 2 = 39
    // centre it.
    p.translate(64, 39);
    p.scale(3, 3);
    Glyphs::noPicture(p);
    p.end();
    out.programJpeg(QStringLiteral("Puste.jpg"), image, size);
}
