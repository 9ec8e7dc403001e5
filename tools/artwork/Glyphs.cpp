/*
 * Draws each icon in a 24 x 24 unit square with QPainter, for renderGlyph to scale to pixel size.
 * Local helpers supply shared pieces: round-capped pens, vertical gradients, a folded sheet, text
 * lines, a corner badge and a coloured tile. The public glyphs build on these with their own
 * paths. Only pencil and arrow change the painter's transform, and both wrap it in save and
 * restore, so the others draw in the caller's frame.
 */
#include "Glyphs.h"

#include "ArtFonts.h"
#include "ArtPalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

namespace {

// Colours shared by several glyphs, so that outlines, paper and status marks match from icon to
// icon.
const QColor outline(0x34, 0x49, 0x5E);
const QColor paper(0xFD, 0xFE, 0xFF);
const QColor green(0x2E, 0x9E, 0x4F);
const QColor red(0xD2, 0x3F, 0x31);
const QColor blue(0x2F, 0x85, 0xB8);

// Round caps and joins give every stroke made with this pen rounded ends and corners, such as the
// ends of the check and cancel strokes.
QPen line(const QColor &colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The gradient span defaults to the whole square. Callers pass y0 and y1 so the colour change fits
// one shape, e.g. 7 to 22 for the trash bin body.
QLinearGradient vertical(const QColor &top, const QColor &bottom, qreal y0 = 0, qreal y1 = 24) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// A sheet of paper with a folded corner, the base of the document icons.
void sheet(QPainter &p, const QRectF &r) {
    // The fold is 30% of the width: the 17-wide report sheet gets a 5.1-unit corner, the 14-wide
    // pencil sheet 4.2.
    const qreal fold = r.width() * 0.3;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(line(outline, 1));
    p.setBrush(vertical(paper, QColor(0xE4, 0xEC, 0xF3), r.top(), r.bottom()));
    p.drawPath(page);
    // The corner path is left open. Its fill closes it along the diagonal, while the pen draws
    // only the two inner edges, leaving the diagonal to the page outline already drawn.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xC9, 0xD6, 0xE2));
    p.drawPath(corner);
}

// Draws count lines, gap apart from top, and the last one stops halfway between left and right.
// With count 4, gap 3 and top 8, lines sit at y 8, 11, 14 and 17; a count of 0 draws nothing.
void textLines(QPainter &p, qreal left, qreal right, qreal top, int count, qreal gap) {
    p.setPen(line(QColor(0x8A, 0x9B, 0xAB), 1.1));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * gap),
                   QPointF(i == count - 1 ? (left + right) / 2 : right, top + i * gap));
}

// A round badge, used for small status marks on the corner of an icon.
void badge(QPainter &p, QPointF centre, qreal radius, const QColor &colour) {
    // The white pen rims the badge against the icon it overlaps, and the gradient spans only the
    // badge's own height.
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(vertical(colour.lighter(125), colour.darker(110), centre.y() - radius, centre.y() + radius));
    p.drawEllipse(centre, radius, radius);
}

// Background of the social glyphs: a 22-unit rounded square inset 1 unit from each edge, with the
// full-height default gradient.
void roundedTile(QPainter &p, const QColor &colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(colour.lighter(118), colour.darker(112)));
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 5.5, 5.5);
}

} // namespace

// The tick is stroked twice, a 5-wide dark pen under a 3.2-wide light one, leaving a 0.9-unit dark
// rim on each side.
void Glyphs::check(QPainter &p) {
    QPainterPath tick;
    tick.moveTo(4, 12.5);
    tick.lineTo(9.5, 18);
    tick.lineTo(20, 6);
    p.setPen(line(QColor(0x1D, 0x6E, 0x35), 5));
    p.drawPath(tick);
    p.setPen(line(QColor(0x43, 0xB8, 0x5F), 3.2));
    p.drawPath(tick);
}

// Same two-pass stroke as check. Both diagonals are redrawn in the light pen after the dark pass,
// so the light strokes lie above the whole dark cross.
void Glyphs::cancel(QPainter &p) {
    p.setPen(line(QColor(0x99, 0x24, 0x1A), 5));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
    p.setPen(line(QColor(0xE0, 0x4E, 0x3E), 3.2));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void Glyphs::pencil(QPainter &p) {
    sheet(p, QRectF(2.5, 2.5, 14, 18));
    textLines(p, 5, 13, 8, 4, 3);
    // The pencil lies along the x axis of a frame moved to (15, 15) and turned 45 degrees. Its
    // parts run: eraser -10.5 to -7.5, body -8 to 3, wooden tip 3 to 7.5, dark point from 6.
    // restore removes the rotation for any later drawing.
    p.save();
    p.translate(15, 15);
    p.rotate(45);
    p.setPen(line(outline, 0.9));
    p.setBrush(vertical(QColor(0xFF, 0xD2, 0x5A), QColor(0xF0, 0xA5, 0x1E), -2.5, 2.5));
    p.drawRect(QRectF(-8, -2.4, 11, 4.8));
    p.setBrush(QColor(0xF2, 0x9B, 0xA0));
    p.drawRoundedRect(QRectF(-10.5, -2.4, 3, 4.8), 1, 1);
    QPolygonF tip({QPointF(3, -2.4), QPointF(7.5, 0), QPointF(3, 2.4)});
    p.setBrush(QColor(0xF3, 0xDC, 0xB4));
    p.drawPolygon(tip);
    p.setBrush(outline);
    p.drawPolygon(QPolygonF({QPointF(6, -0.8), QPointF(7.5, 0), QPointF(6, 0.8)}));
    p.restore();
}

void Glyphs::trash(QPainter &p) {
    p.setPen(line(QColor(0x8E, 0x2A, 0x20), 1));
    QPainterPath bin;
    bin.moveTo(5.5, 7.5);
    bin.lineTo(18.5, 7.5);
    bin.lineTo(17.2, 21.5);
    bin.lineTo(6.8, 21.5);
    bin.closeSubpath();
    p.setBrush(vertical(QColor(0xF0, 0x6E, 0x5E), QColor(0xC0, 0x35, 0x28), 7, 22));
    p.drawPath(bin);
    // Translucent white grooves, alpha 170, let the red body show through; they are drawn before
    // the lid so the lid covers the bin's top edge.
    p.setPen(line(QColor(255, 255, 255, 170), 1.2));
    for (qreal x : {9.5, 12.0, 14.5})
        p.drawLine(QPointF(x, 10.5), QPointF(x, 18.5));
    p.setPen(line(QColor(0x8E, 0x2A, 0x20), 1));
    p.setBrush(QColor(0xE0, 0x55, 0x45));
    p.drawRoundedRect(QRectF(3.5, 4.5, 17, 3), 1.2, 1.2);
    // Brush cleared so the handle is only outlined.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(9, 2, 6, 2.5), 1, 1);
}

void Glyphs::calendarCheck(QPainter &p) {
    p.setPen(line(outline, 1));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(2.5, 4, 19, 17.5), 2, 2);
    // The header repaints the top 5 units of the page with the same 2-unit radius, so its upper
    // corners match the page's.
    p.setBrush(vertical(QColor(0x4D, 0xA6, 0xDB), blue, 4, 9));
    p.drawRoundedRect(QRectF(2.5, 4, 19, 5), 2, 2);
    p.setPen(line(outline, 1.6));
    p.drawLine(QPointF(7, 2.5), QPointF(7, 5.5));
    p.drawLine(QPointF(17, 2.5), QPointF(17, 5.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB5, 0xC4, 0xD2));
    // A 4 x 3 grid of day cells, 4 units apart across and 3.3 down, starting at (4.6, 11).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(4.6 + col * 4, 11 + row * 3.3, 2.4, 2));
    p.setBrush(QColor(0x4D, 0xA6, 0xDB));
    // The highlight covers the second and third cells of the middle row: x 8.6 to 15 spans the
    // cells at 8.6 and 12.6 (12.6 + 2.4 = 15), and y 14.3 is 11 + 3.3.
    p.drawRect(QRectF(8.6, 14.3, 6.4, 2));
    badge(p, QPointF(18, 18), 5, green);
    QPainterPath tick;
    tick.moveTo(15.6, 18);
    tick.lineTo(17.4, 19.8);
    tick.lineTo(20.4, 16.3);
    p.setPen(line(Qt::white, 1.5));
    // The tick is an open path, so the brush is cleared to keep it from being filled.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

void Glyphs::startImport(QPainter &p) {
    // The handheld device with a green arrow carrying its data down into the computer.
    p.setPen(line(outline, 1));
    p.setBrush(vertical(QColor(0xF4, 0xF7, 0xFA), QColor(0xC7, 0xD2, 0xDC), 1, 15));
    p.drawRoundedRect(QRectF(3, 1.5, 9, 14), 2.2, 2.2);
    p.setBrush(QColor(0xA9, 0xDB, 0xB8));
    p.drawRect(QRectF(4.8, 3.5, 5.4, 4));
    p.setBrush(blue);
    // Pen cleared so the blue block at the device's foot has no outline.
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(3.5, 10.5, 8, 4.6), 1.5, 1.5);
    p.setPen(line(QColor(0x1D, 0x6E, 0x35), 1));
    p.setBrush(vertical(QColor(0x5C, 0xC9, 0x7B), QColor(0x27, 0x8F, 0x46), 6, 22));
    // A 4-wide shaft from y 5 to 13, then a head 11 units wide (11.5 to 22.5) narrowing to its
    // point at (17, 20).
    QPainterPath a;
    a.moveTo(15, 5);
    a.lineTo(19, 5);
    a.lineTo(19, 13);
    a.lineTo(22.5, 13);
    a.lineTo(17, 20);
    a.lineTo(11.5, 13);
    a.lineTo(15, 13);
    a.closeSubpath();
    p.drawPath(a);
    p.setPen(line(outline, 1.4));
    p.drawLine(QPointF(9, 22.5), QPointF(23, 22.5));
}

void Glyphs::report(QPainter &p) {
    sheet(p, QRectF(3.5, 1.5, 17, 21));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    // Blue title bar, then four text lines starting below it.
    p.drawRect(QRectF(6, 5, 8, 2.4));
    textLines(p, 6, 17.5, 10.5, 4, 2.8);
}

void Glyphs::pdf(QPainter &p) {
    sheet(p, QRectF(3.5, 1.5, 17, 21));
    textLines(p, 6, 17.5, 6.5, 2, 2.8);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(QColor(0xE8, 0x55, 0x45), QColor(0xB8, 0x2E, 0x22), 12, 20));
    // The red label starts at y 12, below the two text lines, and reaches 2 units left of the
    // sheet (1.5 against 3.5).
    p.drawRoundedRect(QRectF(1.5, 12, 17, 8), 1.5, 1.5);
    p.setPen(Qt::white);
    p.setFont(ArtFonts::font(6.4, true));
    p.drawText(QRectF(1.5, 12, 17, 8), Qt::AlignCenter, QStringLiteral("PDF"));
}

void Glyphs::chart(QPainter &p) {
    p.setPen(line(outline, 1));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(1.5, 2.5, 21, 19), 2, 2);
    p.setPen(line(QColor(0xC5, 0xD3, 0xE0), 0.8));
    for (qreal y : {7.0, 11.0, 15.0})
        p.drawLine(QPointF(5, y), QPointF(20, y));
    p.setPen(line(outline, 1.2));
    p.drawLine(QPointF(4.5, 4.5), QPointF(4.5, 18.5));
    p.drawLine(QPointF(4.5, 18.5), QPointF(20.5, 18.5));
    // The five points feed both the polyline and the markers. The count 5 is written separately in
    // drawPolyline and the loop, so it must change with the array.
    const QPointF pts[] = {{6.5, 15}, {10, 11}, {13.5, 13}, {17, 7}, {20, 8.5}};
    p.setPen(line(QColor(0x00, 0x4E, 0xD8), 1.4));
    p.drawPolyline(pts, 5);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // Odd indices (1 and 3) get green markers, the others the line's own colour.
        p.setBrush(i % 2 ? green : QColor(0x00, 0x4E, 0xD8));
        // Each marker is a 2.6-unit square centred on its point.
        p.drawRect(QRectF(pts[i].x() - 1.3, pts[i].y() - 1.3, 2.6, 2.6));
    }
}

void Glyphs::spreadsheet(QPainter &p) {
    p.setPen(line(outline, 1));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(1.5, 2.5, 16, 19), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x8B, 0x57));
    // Header band inset half a unit inside the 1.5-unit rounded outline, so the outline stays
    // visible around it.
    p.drawRect(QRectF(2, 3, 15, 3.6));
    p.setPen(line(QColor(0x9F, 0xB4, 0xA8), 0.8));
    for (qreal y : {10.0, 13.5, 17.0})
        p.drawLine(QPointF(2, y), QPointF(17, y));
    // Column lines start at y 6.6, where the header band ends (3 + 3.6).
    for (qreal x : {7.0, 12.0})
        p.drawLine(QPointF(x, 6.6), QPointF(x, 21));
    // Arrow leaving the sheet.
    p.setPen(line(QColor(0x1F, 0x5F, 0x8E), 1));
    p.setBrush(vertical(QColor(0x5D, 0xB4, 0xE6), blue, 10, 22));
    QPainterPath a;
    // The arrow's shaft starts at x 12 inside the sheet, and its point at x 23 reaches past the
    // sheet's right edge at 17.5.
    a.moveTo(12, 14);
    a.lineTo(17, 14);
    a.lineTo(17, 10.5);
    a.lineTo(23, 16.5);
    a.lineTo(17, 22.5);
    a.lineTo(17, 19);
    a.lineTo(12, 19);
    a.closeSubpath();
    p.drawPath(a);
}

void Glyphs::contactCard(QPainter &p) {
    // Built on envelope, plus a badge whose 10-unit text box is centred on the badge: 13.5 + 5 =
    // 18.5 and 1 + 5 = 6.
    envelope(p);
    badge(p, QPointF(18.5, 6), 5, blue);
    p.setPen(Qt::white);
    p.setFont(ArtFonts::font(7.5, true));
    p.drawText(QRectF(13.5, 1, 10, 10), Qt::AlignCenter, QStringLiteral("@"));
}

void Glyphs::magnifier(QPainter &p, LensMark mark) {
    // Handle first, so the lens drawn after covers its inner end: a dark 3.6 stroke with a lighter
    // 2-wide core.
    p.setPen(line(QColor(0x3C, 0x44, 0x4C), 3.6));
    p.drawLine(QPointF(15, 15), QPointF(21.5, 21.5));
    p.setPen(line(QColor(0x6B, 0x74, 0x7D), 2));
    p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
    // The glass gradient is centred at (8, 8), up and left of the lens centre (10, 10), so the
    // lens lightens towards that side.
    QRadialGradient glass(8, 8, 9);
    glass.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    glass.setColorAt(1, QColor(0xCF, 0xE8, 0xF8));
    p.setPen(line(outline, 1.8));
    p.setBrush(glass);
    p.drawEllipse(QPointF(10, 10), 7.2, 7.2);
    // Cross is marked in red; Plus and Minus share another colour.
    const QColor markColour = mark == LensMark::Cross ? red : QColor(0x1F, 0x6F, 0xB5);
    p.setPen(line(markColour, 2.2));
    // The marks stay within 3.5 units of the lens centre: plus and minus span 6.5 to 13.5, the
    // cross 7.4 to 12.6.
    switch (mark) {
    case LensMark::Plus:
        p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
        p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
        break;
    case LensMark::Minus:
        p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
        break;
    case LensMark::Cross:
        p.drawLine(QPointF(7.4, 7.4), QPointF(12.6, 12.6));
        p.drawLine(QPointF(12.6, 7.4), QPointF(7.4, 12.6));
        break;
    }
}

void Glyphs::arrow(QPainter &p, Direction direction) {
    p.save();
    // One right-pointing shape serves every direction. The painter moves to the centre and
    // rotates, clockwise in Qt's y-down coordinates, so Down is 90 and Up is 270.
    p.translate(12, 12);
    switch (direction) {
    case Direction::Right:
        break;
    case Direction::Down:
        p.rotate(90);
        break;
    case Direction::Left:
        p.rotate(180);
        break;
    case Direction::Up:
        p.rotate(270);
        break;
    }
    QPainterPath a;
    // The shape spans x -8 to 9.5 and y -8.5 to 8.5 around the centre, so every rotation stays
    // inside the 24-unit square.
    a.moveTo(-8, -3.5);
    a.lineTo(1, -3.5);
    a.lineTo(1, -8.5);
    a.lineTo(9.5, 0);
    a.lineTo(1, 8.5);
    a.lineTo(1, 3.5);
    a.lineTo(-8, 3.5);
    a.closeSubpath();
    p.setPen(line(QColor(0x1B, 0x5E, 0x92), 1.1));
    // The gradient is set in the rotated frame, so it runs across the arrow's width in every
    // direction, not top to bottom of the icon.
    QLinearGradient fill(0, -8, 0, 8);
    fill.setColorAt(0, QColor(0x6C, 0xC0, 0xEE));
    fill.setColorAt(1, QColor(0x23, 0x78, 0xB4));
    p.setBrush(fill);
    p.drawPath(a);
    p.restore();
}

void Glyphs::printer(QPainter &p) {
    // Drawn back to front: paper in the tray, body, status light, then the output sheet laid over
    // the body's lower part (14 to 22 over 8 to 18).
    p.setPen(line(outline, 1));
    p.setBrush(paper);
    p.drawRect(QRectF(6, 2, 12, 7));
    p.setBrush(vertical(QColor(0x9A, 0xA8, 0xB6), QColor(0x5E, 0x6C, 0x7A), 8, 18));
    p.drawRoundedRect(QRectF(2, 8, 20, 10), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7C, 0xE0, 0x8E));
    p.drawEllipse(QPointF(18.5, 11), 1, 1);
    p.setPen(line(outline, 1));
    p.setBrush(paper);
    p.drawRect(QRectF(6, 14, 12, 8));
    textLines(p, 8, 16, 17, 2, 2.5);
}

void Glyphs::pictureExport(QPainter &p) {
    p.setPen(line(outline, 1));
    p.setBrush(vertical(QColor(0xBF, 0xE4, 0xFA), QColor(0xEA, 0xF6, 0xFD), 3, 12));
    p.drawRoundedRect(QRectF(1.5, 3.5, 18, 15), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF6, 0xC8, 0x3A));
    p.drawEllipse(QPointF(14.5, 7.5), 1.9, 1.9);
    QPainterPath hills;
    hills.moveTo(2, 18);
    hills.lineTo(7.5, 10.5);
    hills.lineTo(11, 14.5);
    hills.lineTo(13.5, 12);
    hills.lineTo(19, 18);
    hills.closeSubpath();
    p.setBrush(QColor(0x4F, 0xA8, 0x4A));
    p.drawPath(hills);
    // The badge overlaps the picture's lower-right corner, and the three white strokes form a
    // downward arrow ending at (18, 20.8).
    badge(p, QPointF(18, 18), 5.2, blue);
    p.setPen(line(Qt::white, 1.5));
    p.drawLine(QPointF(18, 15.2), QPointF(18, 20.6));
    p.drawLine(QPointF(15.8, 18.6), QPointF(18, 20.8));
    p.drawLine(QPointF(20.2, 18.6), QPointF(18, 20.8));
}

void Glyphs::telephone(QPainter &p) {
    // The handset is one closed outline of straight and cubic segments, filled with the
    // full-height gradient.
    QPainterPath handset;
    handset.moveTo(6.5, 2.5);
    handset.cubicTo(7.5, 2, 8.5, 2.5, 9, 3.5);
    handset.lineTo(10.5, 7);
    handset.cubicTo(11, 8, 10.6, 9, 9.8, 9.6);
    handset.lineTo(8.6, 10.4);
    handset.cubicTo(9.6, 12.8, 11.2, 14.4, 13.6, 15.4);
    handset.lineTo(14.4, 14.2);
    handset.cubicTo(15, 13.4, 16, 13, 17, 13.5);
    handset.lineTo(20.5, 15);
    handset.cubicTo(21.5, 15.5, 22, 16.5, 21.5, 17.5);
    handset.lineTo(20.5, 19.8);
    handset.cubicTo(19.8, 21.2, 18.4, 21.8, 16.8, 21.4);
    handset.cubicTo(9.8, 19.6, 4.4, 14.2, 2.6, 7.2);
    handset.cubicTo(2.2, 5.6, 2.8, 4.2, 4.2, 3.5);
    handset.closeSubpath();
    p.setPen(line(QColor(0x1B, 0x5E, 0x92), 1));
    p.setBrush(vertical(QColor(0x5D, 0xB4, 0xE6), QColor(0x1F, 0x6F, 0xB5)));
    p.drawPath(handset);
    p.setPen(line(QColor(0x3B, 0xA5, 0x5C), 1.4));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree. 0 to 90 * 16 draws the quarter from 3 o'clock
    // round to 12 o'clock, giving two nested arcs at the upper right.
    p.drawArc(QRectF(12, 2, 10, 10), 0, 90 * 16);
    p.drawArc(QRectF(13.6, 4.8, 5.6, 5.6), 0, 90 * 16);
}

void Glyphs::house(QPainter &p) {
    p.setPen(line(QColor(0x1B, 0x5E, 0x92), 1));
    p.setBrush(paper);
    // The walls path is left open at the top, so its stroke draws three sides, and the roof drawn
    // afterwards covers the open edge.
    QPainterPath walls;
    walls.moveTo(5, 11);
    walls.lineTo(5, 21);
    walls.lineTo(19, 21);
    walls.lineTo(19, 11);
    p.drawPath(walls);
    p.setBrush(vertical(QColor(0x5D, 0xB4, 0xE6), QColor(0x1F, 0x6F, 0xB5), 3, 12));
    // The roof is a chevron: outer peak (12, 3), inner peak (12, 6.8), with its lower ends hanging
    // past the walls at x 4.5 and 19.5.
    QPolygonF roof({QPointF(2, 12), QPointF(12, 3), QPointF(22, 12), QPointF(19.5, 13.5), QPointF(12, 6.8),
                    QPointF(4.5, 13.5)});
    p.drawPolygon(roof);
    p.setBrush(QColor(0x3B, 0xA5, 0x5C));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(10, 14.5, 4.2, 6.5), 1, 1);
}

void Glyphs::envelope(QPainter &p) {
    p.setPen(line(QColor(0x1B, 0x5E, 0x92), 1));
    p.setBrush(vertical(paper, QColor(0xD9, 0xE8, 0xF4), 5, 20));
    p.drawRoundedRect(QRectF(2, 5.5, 20, 14), 1.6, 1.6);
    QPainterPath flap;
    // The flap is an open V with the brush cleared, so only its stroke shows. Two thinner lines
    // from the lower corners follow as the bottom folds.
    flap.moveTo(2.6, 6.3);
    flap.lineTo(12, 13.5);
    flap.lineTo(21.4, 6.3);
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
    p.setPen(line(QColor(0x7F, 0x9C, 0xB6), 0.8));
    p.drawLine(QPointF(2.8, 19), QPointF(9.5, 12.2));
    p.drawLine(QPointF(21.2, 19), QPointF(14.5, 12.2));
}

void Glyphs::socialChat(QPainter &p) {
    roundedTile(p, QColor(0x3C, 0x6E, 0xB4));
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(5, 6, 14, 10), 4, 4);
    QPolygonF tail({QPointF(8, 15), QPointF(7, 19.5), QPointF(12, 15.5)});
    QPainterPath t;
    t.addPolygon(tail);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Bubble and tail are merged with united into one white shape. The three dots in the tile
    // colour then show as holes in it.
    p.drawPath(bubble.united(t));
    p.setBrush(QColor(0x3C, 0x6E, 0xB4));
    for (qreal x : {8.5, 12.0, 15.5})
        p.drawEllipse(QPointF(x, 11), 1.2, 1.2);
}

void Glyphs::socialPhotos(QPainter &p) {
    roundedTile(p, QColor(0x6E, 0x5C, 0xB6));
    QPainterPath camera;
    camera.addRoundedRect(QRectF(4.5, 8, 15, 10), 2, 2);
    QPainterPath top;
    top.addRoundedRect(QRectF(8.5, 5.8, 7, 3.5), 1, 1);
    QPainterPath lens;
    lens.addEllipse(QPointF(12, 13), 3.3, 3.3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The lens circle is cut out of body and top with subtracted, so the tile shows as a ring; a
    // smaller white dot then fills the middle.
    p.drawPath(camera.united(top).subtracted(lens));
    p.drawEllipse(QPointF(12, 13), 1.8, 1.8);
}

void Glyphs::socialVideo(QPainter &p) {
    roundedTile(p, QColor(0xD9, 0x7A, 0x2D));
    p.setPen(line(Qt::white, 1.6));
    p.setBrush(Qt::NoBrush);
    // An unfilled white ring, with a solid play triangle inside it.
    p.drawEllipse(QPointF(12, 12), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(10.2, 8.8), QPointF(15.6, 12), QPointF(10.2, 15.2)}));
}

void Glyphs::socialShare(QPainter &p) {
    roundedTile(p, QColor(0x2E, 0x95, 0x88));
    const QPointF a(16.5, 7), b(7.5, 12), c(16.5, 17);
    p.setPen(line(Qt::white, 1.5));
    // Connecting lines are drawn before the nodes, so the circles cover the line ends.
    p.drawLine(a, b);
    p.drawLine(b, c);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (const QPointF &node : {a, b, c})
        p.drawEllipse(node, 2.6, 2.6);
}

void Glyphs::noPicture(QPainter &p) {
    // A placeholder picture in greys only: frame, round sun and hills, with no badge.
    const QColor grey(0xA9, 0xB2, 0xBA);
    p.setPen(line(grey, 1.2));
    p.setBrush(QColor(0xF4, 0xF6, 0xF8));
    p.drawRoundedRect(QRectF(2, 4, 20, 16), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    p.drawEllipse(QPointF(15.5, 8.8), 1.9, 1.9);
    QPainterPath hills;
    hills.moveTo(3, 19.2);
    hills.lineTo(9, 11.5);
    hills.lineTo(13, 16);
    hills.lineTo(15.5, 13.5);
    hills.lineTo(21, 19.2);
    hills.closeSubpath();
    p.drawPath(hills);
}
