/*
 * Paints the handheld device and its cable with QPainter. draw stacks three layers in a fixed
 * order: the probe rising above y = 0, a coloured collar across the seam, and then the 100 x 190
 * body. Each layer covers the joint of the one before. The probe's height comes from probeLength
 * and its shape from the Probe value. drawProbe, drawBody and drawCable each wrap their work in
 * save/restore, so their pens, fonts and transforms stay local. drawCable is independent of draw
 * and works in the caller's coordinates.
 */
#include "HandheldDevice.h"

#include "ArtFonts.h"
#include "ArtPalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Builds a horizontal sheen that runs dark, bright, mid and dark between x0 and x1. Because both y
// values are 0, the colour changes only across x, so any shape filled with it looks like a rounded
// metal rod. Rods, the collar ring and the USB shell all share it.
QLinearGradient metal(qreal x0, qreal x1) {
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0, QColor(0x8C, 0x97, 0xA1));
    g.setColorAt(0.35, QColor(0xF2, 0xF5, 0xF7));
    g.setColorAt(0.6, QColor(0xC4, 0xCC, 0xD3));
    g.setColorAt(1, QColor(0x6E, 0x79, 0x84));
    return g;
}

// A coloured collar tells the probes apart at a glance, besides their shape.
QColor collarColour(HandheldDevice::Probe probe) {
    // The grey fallback after the switch is reached only for a value outside the three
    // enumerators, such as one cast from an integer.
    switch (probe) {
    case HandheldDevice::Probe::CowsHorses:
        return QColor(0x3B, 0xA5, 0x5C);
    case HandheldDevice::Probe::SheepGoats:
        return QColor(0xF0, 0x9A, 0x1E);
    case HandheldDevice::Probe::Pigs:
        return QColor(0xE0, 0x5A, 0x8A);
    }
    return Qt::gray;
}

// Paints a 32 x 14 coloured band at y -20 to -6, then a metal ring at y -8 to 1. This pen and
// brush are left set, and drawBody, which draw calls next, sets its own before painting.
void drawCollar(QPainter &p, QColor colour) {
    p.setPen(QPen(colour.darker(130), 1.2));
    // The gradient spans exactly the band's x range, 34 to 66, so its darker stops fall on the
    // band's two sides.
    QLinearGradient g(34, 0, 66, 0);
    g.setColorAt(0, colour.darker(120));
    g.setColorAt(0.4, colour.lighter(130));
    g.setColorAt(1, colour.darker(125));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(34, -20, 32, 14), 3, 3);
    p.setBrush(metal(38, 62));
    p.setPen(QPen(QColor(0x5E, 0x68, 0x72), 1));
    p.drawRect(QRectF(38, -8, 24, 9));
}

} // namespace

// The returned length puts the probe tip at y = -length in drawProbe. For example, 225 for cows
// and horses places the disc near y -225. The 0 return is reached only for a value outside the
// enumerators.
double HandheldDevice::probeLength(Probe probe) {
    switch (probe) {
    case Probe::CowsHorses:
        return 225;
    case Probe::SheepGoats:
        return 170;
    case Probe::Pigs:
        return 95;
    }
    return 0;
}

// The order matters. Every probe rod ends at y -16, inside the collar band, so the collar hides
// the rod's foot. The body, drawn last from y 0, covers the ring's lowest unit down to y 1.
void HandheldDevice::draw(QPainter &p, Probe probe) {
    drawProbe(p, probe);
    drawCollar(p, collarColour(probe));
    drawBody(p);
}

void HandheldDevice::drawBody(QPainter &p) {
    p.save();
    QPainterPath shell;
    shell.addRoundedRect(QRectF(0, 0, 100, 190), 24, 24);

    // Drop shadow.
    p.setPen(Qt::NoPen);
    // The shell is offset by (5, 6) at low alpha and painted first, so the body afterwards leaves
    // only a rim of shadow showing below and to the right.
    p.setBrush(QColor(0x10, 0x3A, 0x5A, 50));
    p.drawPath(shell.translated(5, 6));

    QLinearGradient upper(0, 0, 100, 0);
    upper.setColorAt(0, QColor(0xE9, 0xEE, 0xF2));
    upper.setColorAt(0.45, QColor(0xFF, 0xFF, 0xFF));
    upper.setColorAt(1, QColor(0xC2, 0xCC, 0xD5));
    p.setBrush(upper);
    p.setPen(QPen(QColor(0x7A, 0x88, 0x95), 1.5));
    p.drawPath(shell);

    // Blue grip on the lower half.
    QPainterPath grip;
    grip.addRect(QRectF(0, 118, 100, 80));
    // The rectangle reaches y 198, past the shell's bottom at 190. Intersecting it with the shell
    // makes the grip take the shell's rounded lower corners.
    grip = grip.intersected(shell);
    QLinearGradient blue(0, 0, 100, 0);
    blue.setColorAt(0, QColor(0x1B, 0x5E, 0x92));
    blue.setColorAt(0.45, QColor(0x3F, 0xA4, 0xDD));
    blue.setColorAt(1, QColor(0x17, 0x4E, 0x7A));
    p.setBrush(blue);
    p.setPen(Qt::NoPen);
    p.drawPath(grip);
    // The outline is stroked again with no brush because the grip fill covered the lower half of
    // the first outline.
    p.setPen(QPen(QColor(0x7A, 0x88, 0x95), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shell);

    // Display.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x33, 0x40));
    p.drawRoundedRect(QRectF(12, 16, 76, 58), 8, 8);
    QLinearGradient lcd(0, 22, 0, 68);
    lcd.setColorAt(0, QColor(0xD4, 0xF0, 0xDA));
    lcd.setColorAt(1, QColor(0x9C, 0xD1, 0xAE));
    p.setBrush(lcd);
    // The LCD is inset 5 units on every side of the dark bezel, which is 76 x 58 at (12, 16).
    p.drawRoundedRect(QRectF(17, 21, 66, 48), 4, 4);
    p.setPen(QColor(0x1D, 0x3B, 0x2A));
    p.setFont(ArtFonts::font(10, true));
    p.drawText(QRectF(21, 23, 60, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KX"));
    p.setFont(ArtFonts::font(8));
    // This rectangle is 58 wide rather than 60, so right-aligned text ends at x 79, 4 units inside
    // the LCD edge at 83.
    p.drawText(QRectF(21, 23, 58, 12), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("USB"));
    p.setFont(ArtFonts::font(24, true));
    p.drawText(QRectF(17, 34, 66, 30), Qt::AlignCenter, QStringLiteral("742"));
    // Small signal bars in the display corner.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1D, 0x3B, 0x2A));
    // Each bar rises 2 higher and grows 2 taller, so all bars share a bottom at y 66. For example,
    // i = 0 gives y 63 with height 3, and i = 3 gives y 57 with height 9.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(22 + i * 4, 63 - i * 2, 2.5, 3 + i * 2));

    // Keys.
    p.setPen(QPen(QColor(0x6F, 0x7C, 0x88), 1));
    // The gradient centre (50, 94) sits 2 units above the key's centre (50, 96), which places the
    // lighter spot high on the key.
    QRadialGradient key(50, 94, 14);
    key.setColorAt(0, QColor(0x5C, 0xC2, 0x7A));
    key.setColorAt(1, QColor(0x2A, 0x86, 0x48));
    p.setBrush(key);
    p.drawEllipse(QPointF(50, 96), 11, 11);
    p.setBrush(QColor(0xDD, 0xE3, 0xE8));
    p.drawEllipse(QPointF(24, 96), 7.5, 7.5);
    p.drawEllipse(QPointF(76, 96), 7.5, 7.5);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(50, 90), QPointF(50, 96));
    // Angles are in 1/16 degree. The arc starts at 120 degrees and spans 300, so the 60-degree gap
    // is centred at the top, where the vertical stroke enters.
    p.drawArc(QRectF(44.5, 89.5, 11, 12), 120 * 16, 300 * 16);

    // Maker name on the grip and a row of grip ribs.
    p.setPen(QColor(255, 255, 255, 230));
    p.setFont(ArtFonts::font(11, true));
    p.drawText(QRectF(0, 130, 100, 16), Qt::AlignCenter, QStringLiteral("KORVAT"));
    p.setPen(QPen(QColor(255, 255, 255, 70), 2, Qt::SolidLine, Qt::RoundCap));
    // The ribs are drawn at y 156, 163, 170 and 177.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(30, 156 + i * 7), QPointF(70, 156 + i * 7));
    p.restore();
}

// The cable is a quadratic curve with bend as its control point. It is stroked once dark and 4
// wide, then again as a thin lighter line shifted (-0.8, -0.8) for a highlight.
void HandheldDevice::drawCable(QPainter &p, QPointF from, QPointF bend, QPointF plug, qreal plugAngle) {
    p.save();
    QPainterPath cable;
    cable.moveTo(from);
    cable.quadTo(bend, plug);
    p.setPen(QPen(QColor(0x3A, 0x44, 0x4E), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    p.setPen(QPen(QColor(0x7D, 0x88, 0x93), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cable.translated(-0.8, -0.8));

    // USB plug: grip, then the metal shell pointing along plugAngle.
    p.translate(plug);
    // The plug is built pointing along local +y, with the grip from -2 to 16 and the shell from 16
    // to 29, and rotating by plugAngle - 90 turns +y toward the requested direction. With
    // plugAngle 90 (down) there is no rotation. With plugAngle 0 the rotation is -90, which turns
    // down into right. The grip starts at y -2 so it overlaps the cable's end.
    p.rotate(plugAngle - 90);
    p.setPen(QPen(QColor(0x2B, 0x33, 0x3B), 0.8));
    p.setBrush(QColor(0x3A, 0x44, 0x4E));
    p.drawRoundedRect(QRectF(-6.5, -2, 13, 18), 3, 3);
    p.setBrush(metal(-5, 5));
    p.drawRect(QRectF(-5, 16, 10, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x33, 0x3B));
    p.drawRect(QRectF(-3, 20, 2, 2));
    p.drawRect(QRectF(1, 20, 2, 2));
    p.restore();
}

// Every branch ends its rod at y -16, inside the collar band, so the probe meets the body at the
// same point whatever its length.
void HandheldDevice::drawProbe(QPainter &p, Probe probe) {
    p.save();
    p.setPen(QPen(QColor(0x5E, 0x68, 0x72), 1.2));
    const qreal length = probeLength(probe);
    switch (probe) {
    case Probe::CowsHorses: {
        // Long straight rod with a domed disc electrode.
        p.setBrush(metal(45, 55));
        // The rod runs from -length + 14 for length - 30 units, which puts its bottom at y -16.
        p.drawRect(QRectF(45, -length + 14, 10, length - 30));
        p.setBrush(QColor(0x2E, 0x38, 0x42));
        p.drawRoundedRect(QRectF(42, -length + 18, 16, 18), 3, 3);
        // The highlight centre (44, -length + 2) sits left of the dome's middle at x 50, which
        // makes the shine look off-centre.
        QRadialGradient dome(44, -length + 2, 30);
        dome.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
        dome.setColorAt(0.5, QColor(0xC8, 0xD0, 0xD8));
        dome.setColorAt(1, QColor(0x7C, 0x88, 0x94));
        p.setBrush(dome);
        // The chord from 0 to 180 degrees is the upper half of a 44 x 34 ellipse, so its flat edge
        // lies at y -length + 15. The rim drawn next, from -length + 14, covers that edge.
        p.drawChord(QRectF(28, -length - 2, 44, 34), 0, 180 * 16);
        p.drawRoundedRect(QRectF(26, -length + 14, 48, 6), 3, 3);
        break;
    }
    case Probe::SheepGoats: {
        // Medium rod, bent near its end, with a small ball tip.
        QPainterPath rod;
        rod.moveTo(50, -16);
        rod.lineTo(50, -length + 50);
        rod.quadTo(50, -length + 26, 30, -length + 12);
        // The same path is stroked three times with decreasing width: a 10-wide dark edge, a
        // 6.5-wide light core, and a white line shifted left. Together they read as a tube.
        // FlatCap keeps the foot square under the collar.
        p.setPen(QPen(QColor(0x5E, 0x68, 0x72), 10, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(rod);
        p.setPen(QPen(QColor(0xE6, 0xEB, 0xEF), 6.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPath(rod);
        p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPath(rod.translated(-1.5, 0));
        p.setPen(QPen(QColor(0x5E, 0x68, 0x72), 1.2));
        QRadialGradient ball(22, -length + 2, 14);
        ball.setColorAt(0, Qt::white);
        ball.setColorAt(1, QColor(0x7C, 0x88, 0x94));
        p.setBrush(ball);
        // The ball, centred at (26, -length + 8) with radius 10, covers the bent end at (30,
        // -length + 12). For sheep and goats, length 170 puts it at (26, -162).
        p.drawEllipse(QPointF(26, -length + 8), 10, 10);
        break;
    }
    case Probe::Pigs: {
        // Short thick neck with a wide flat paddle head.
        p.setBrush(metal(40, 60));
        // The neck runs from -length + 34 down to -16. The 36-high head starting at -length
        // overlaps it by 2 units. For length 95 the neck spans y -61 to -16 and the head spans y
        // -95 to -59.
        p.drawRect(QRectF(40, -length + 34, 20, length - 50));
        QLinearGradient head(0, -length, 0, -length + 36);
        head.setColorAt(0, QColor(0x4A, 0x55, 0x60));
        head.setColorAt(1, QColor(0x2A, 0x33, 0x3C));
        p.setBrush(head);
        p.drawRoundedRect(QRectF(8, -length, 84, 36), 10, 10);
        p.setPen(Qt::NoPen);
        QLinearGradient face(8, 0, 92, 0);
        face.setColorAt(0, QColor(0x9C, 0xA7, 0xB1));
        face.setColorAt(0.5, QColor(0xF5, 0xF8, 0xFA));
        face.setColorAt(1, QColor(0x9C, 0xA7, 0xB1));
        p.setBrush(face);
        p.drawRoundedRect(QRectF(14, -length + 4, 72, 9), 4, 4);
        break;
    }
    }
    p.restore();
}
