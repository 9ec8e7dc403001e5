/*
 * Writes the chart window's button images. Each table entry pairs a component name and pixel size
 * with a glyph, and renderGlyph scales the shared 24-unit drawing to that size. ArtOutput::png
 * then stores the result under icons/chart/.
 */
#include "ChartGlyphArt.h"

#include "ArtOutput.h"
#include "GlyphCanvas.h"
#include "Glyphs.h"

namespace {

struct ChartButton {
    const char *name;
    int pixels;
    Glyph glyph;
};

} // namespace

void ChartGlyphArt::writeAll(ArtOutput &out) {
    using D = Glyphs::Direction;
    using L = Glyphs::LensMark;
    const ChartButton buttons[] = {
        {"BitBtn2", 32, [](QPainter &p) { Glyphs::magnifier(p, L::Plus); }},
        {"BitBtn3", 32, [](QPainter &p) { Glyphs::magnifier(p, L::Minus); }},
        {"BitBtn4", 32, [](QPainter &p) { Glyphs::magnifier(p, L::Cross); }},
        {"BitBtn5", 24, [](QPainter &p) { Glyphs::arrow(p, D::Left); }},
        {"BitBtn6", 24, [](QPainter &p) { Glyphs::arrow(p, D::Up); }},
        {"BitBtn7", 24, [](QPainter &p) { Glyphs::arrow(p, D::Right); }},
        {"BitBtn8", 24, [](QPainter &p) { Glyphs::arrow(p, D::Down); }},
        {"btnPrint", 24, Glyphs::printer},
        {"BitBtn1", 24, Glyphs::pictureExport},
    };
    // The name fills the path and the size goes in twice, to render and as png's size argument.
    // For example, BitBtn2 at 32 becomes icons/chart/BitBtn2.png from a 32 x 32 image.
    for (const ChartButton &button : buttons)
        out.png(QStringLiteral("icons/chart/%1.png").arg(QLatin1String(button.name)),
                renderGlyph(button.glyph, button.pixels), QSize(button.pixels, button.pixels));
}
