/*
 * Renders three 500 x 270 landscape JPEGs, one per animal group. Each scene function paints back
 * to front: sky, sun, clouds, far hill, trees or barn, near hill, foreground details, and finally
 * the animal figures through place. Every later call covers the earlier ones. The random details
 * come from fixed seeds, so each run produces identical images.
 */
#include "SceneArt.h"

#include "AnimalFigures.h"
#include "ArtOutput.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>
#include <functional>

namespace {

// Used for every canvas, for the sky and hill extents, and for the output size.
const QSize sceneSize(500, 270);

using Figure = std::function<void(QPainter &)>;

// Puts a figure with its feet at (x, ground), scaled, looking left or (mirrored) right.
void place(QPainter &p, qreal x, qreal ground, qreal scale, bool lookRight, const Figure &figure) {
    p.save();
    p.translate(x, ground);
    // When mirrored, figure x u maps to x + scale·(100 - u). For example, u = 0 lands at x +
    // 100·scale and u = 100 at x, so the flipped figure keeps the same on-screen span.
    p.scale(lookRight ? -scale : scale, scale);
    if (lookRight)
        p.translate(-100, 0);
    // Soft contact shadow under the figure.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E, 0x4A, 0x14, 45));
    // The shadow is centred at x 55 in figure units and painted before the figure, so it lies
    // underneath it.
    p.drawEllipse(QPointF(55, 0), 52, 4);
    figure(p);
    p.restore();
}

void sky(QPainter &p, const QColor &top, const QColor &horizon) {
    // The gradient ends at y 170. Below that the horizon colour continues to the bottom, where the
    // hills cover it.
    QLinearGradient g(0, 0, 0, 170);
    g.setColorAt(0, top);
    g.setColorAt(1, horizon);
    p.fillRect(QRect(QPoint(0, 0), sceneSize), g);
}

void sun(QPainter &p, QPointF centre, qreal radius) {
    // The glow fades to zero alpha at three times the sun's radius. The solid disc is then drawn
    // over its centre.
    QRadialGradient glow(centre, radius * 3);
    glow.setColorAt(0, QColor(255, 250, 210, 200));
    glow.setColorAt(1, QColor(255, 250, 210, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 3, radius * 3);
    p.setBrush(QColor(0xFF, 0xE3, 0x7A));
    p.drawEllipse(centre, radius, radius);
}

void cloud(QPainter &p, qreal x, qreal y, qreal scale) {
    QPainterPath c;
    c.addEllipse(QPointF(x, y), 22 * scale, 12 * scale);
    QPainterPath puff;
    puff.addEllipse(QPointF(x - 18 * scale, y + 3 * scale), 14 * scale, 9 * scale);
    // The puffs are united into one path before filling, so the translucent white (alpha 235) does
    // not get denser where they overlap.
    c = c.united(puff);
    puff = QPainterPath();
    puff.addEllipse(QPointF(x + 20 * scale, y + 4 * scale), 15 * scale, 8 * scale);
    c = c.united(puff);
    puff = QPainterPath();
    puff.addEllipse(QPointF(x + 4 * scale, y - 8 * scale), 13 * scale, 11 * scale);
    c = c.united(puff);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPath(c);
}

// A band of land from its rolling top edge down to the bottom of the picture.
void hill(QPainter &p, qreal baseY, qreal amplitude, qreal phase, const QColor &top, const QColor &bottom) {
    QPainterPath path;
    path.moveTo(0, sceneSize.height());
    path.lineTo(0, baseY);
    const qreal w = sceneSize.width();
    // phase raises one crest and lowers the other. With amplitude 18 and phase 0.2, the control
    // points peak 21.6 above baseY at 20% of the width and 18 above at 75%.
    path.cubicTo(w * 0.2, baseY - amplitude * (1 + phase), w * 0.35, baseY + amplitude * 0.6, w * 0.55,
                 baseY - amplitude * 0.3);
    path.cubicTo(w * 0.75, baseY - amplitude * (1.2 - phase), w * 0.9, baseY + amplitude * 0.3, w,
                 baseY - amplitude * 0.2);
    path.lineTo(w, sceneSize.height());
    path.closeSubpath();
    // The gradient starts at baseY - amplitude, near the highest crest, and runs to the picture's
    // bottom.
    QLinearGradient g(0, baseY - amplitude, 0, sceneSize.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
}

void tree(QPainter &p, qreal x, qreal ground, qreal scale) {
    p.save();
    p.translate(x, ground);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7A, 0x55, 0x36));
    QPainterPath trunk;
    trunk.moveTo(-4, 0);
    trunk.lineTo(-3, -34);
    trunk.lineTo(3, -34);
    trunk.lineTo(5, 0);
    trunk.closeSubpath();
    p.drawPath(trunk);
    // Each entry holds x, y and radius for one crown circle, in units above the ground point.
    const qreal crown[][3] = {{0, -52, 20}, {-16, -42, 14}, {16, -42, 15}, {-8, -64, 14}, {10, -62, 13}};
    p.setBrush(QColor(0x3F, 0x8E, 0x3A));
    for (const auto &c : crown)
        p.drawEllipse(QPointF(c[0], c[1]), c[2], c[2]);
    p.setBrush(QColor(0x5C, 0xAE, 0x4A));
    // Smaller, lighter circles shifted up and left of each dark one add a highlight.
    for (const auto &c : crown)
        p.drawEllipse(QPointF(c[0] - c[2] * 0.2, c[1] - c[2] * 0.25), c[2] * 0.7, c[2] * 0.7);
    p.restore();
}

void fence(QPainter &p, qreal y, qreal from, qreal to) {
    const QColor wood(0xC9, 0xA2, 0x74);
    p.setPen(Qt::NoPen);
    p.setBrush(wood.darker(110));
    // The two rails sit at y - 20 and y - 11 for the fence's full span.
    p.drawRect(QRectF(from, y - 20, to - from, 3));
    p.drawRect(QRectF(from, y - 11, to - from, 3));
    p.setBrush(wood);
    // Posts are placed every 34 from from + 6. Each is 27 high, from y - 26 to y + 1. In pasture,
    // from = -4 gives posts at x 2, 36, 70 and so on.
    for (qreal x = from + 6; x < to; x += 34)
        p.drawRoundedRect(QRectF(x, y - 26, 5, 27), 1.5, 1.5);
}

// Grass blades and little flowers scattered over the foreground, the same on every run.
void meadowDetails(QPainter &p, quint32 seed, qreal fromY, int blades, int flowers,
                   const QList<QColor> &petals) {
    // The same seed replays the same sequence. Blades and flowers draw from one generator, so
    // changing the blade count also moves every flower.
    QRandomGenerator rng(seed);
    for (int i = 0; i < blades; ++i) {
        const qreal x = rng.bounded(sceneSize.width());
        const qreal y = fromY + rng.bounded(double(sceneSize.height() - fromY));
        // Blades grow with distance below fromY. In pasture, with fromY 190, they range from 4 at
        // the top to about 9.7 at y 270.
        const qreal h = 4 + (y - fromY) / 14;
        p.setPen(QPen(QColor(0x4E, 0x97, 0x3A, 170), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, y), QPointF(x - 1.5, y - h));
        p.drawLine(QPointF(x + 2, y), QPointF(x + 3.5, y - h * 0.8));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < flowers; ++i) {
        const qreal x = rng.bounded(sceneSize.width());
        const qreal y = fromY + rng.bounded(double(sceneSize.height() - fromY));
        const qreal r = 1.2 + (y - fromY) / 60;
        // Petal colours cycle through the list by flower index.
        p.setBrush(petals.at(i % petals.size()));
        for (int k = 0; k < 5; ++k) {
            // Five petals are spaced 72 degrees apart around the flower's centre.
            const qreal a = k * 2 * M_PI / 5;
            p.drawEllipse(QPointF(x + std::cos(a) * r, y + std::sin(a) * r), r * 0.8, r * 0.8);
        }
        p.setBrush(QColor(0xF6, 0xC8, 0x3A));
        p.drawEllipse(QPointF(x, y), r * 0.6, r * 0.6);
    }
}

void barn(QPainter &p, qreal x, qreal ground, qreal scale) {
    p.save();
    p.translate(x, ground);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    QPainterPath wall;
    wall.moveTo(0, 0);
    wall.lineTo(0, -40);
    // The wall is a gable whose peak is at y -64 above the ground point.
    wall.lineTo(40, -64);
    wall.lineTo(80, -40);
    wall.lineTo(80, 0);
    wall.closeSubpath();
    p.setBrush(QColor(0xB8, 0x45, 0x3A));
    p.drawPath(wall);
    p.setBrush(QColor(0x6E, 0x5A, 0x50));
    QPainterPath roof;
    // The roof is a band lying over the gable edges and extending 6 units past each wall.
    roof.moveTo(-6, -38);
    roof.lineTo(40, -68);
    roof.lineTo(86, -38);
    roof.lineTo(80, -36);
    roof.lineTo(40, -62);
    roof.lineTo(0, -36);
    roof.closeSubpath();
    p.drawPath(roof);
    p.setBrush(QColor(0xF3, 0xEC, 0xE0));
    p.drawRect(QRectF(24, -30, 32, 30));
    p.setBrush(QColor(0x9A, 0x36, 0x2D));
    p.drawRect(QRectF(27, -27, 26, 27));
    p.setPen(QPen(QColor(0xF3, 0xEC, 0xE0), 2));
    // The two diagonals cross the 26 x 27 door panel.
    p.drawLine(QPointF(27, -27), QPointF(53, 0));
    p.drawLine(QPointF(53, -27), QPointF(27, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF3, 0xEC, 0xE0));
    p.drawEllipse(QPointF(40, -46), 6, 6);
    p.setBrush(QColor(0x5A, 0x3A, 0x30));
    p.drawEllipse(QPointF(40, -46), 4, 4);
    p.restore();
}

QImage pasture() {
    QImage image = ArtOutput::canvas(sceneSize, Qt::white);
    QPainter p(&image);
    ArtOutput::prepare(p);
    sky(p, QColor(0x7C, 0xC4, 0xEE), QColor(0xDD, 0xF1, 0xFB));
    sun(p, QPointF(430, 48), 20);
    cloud(p, 110, 46, 1.1);
    cloud(p, 300, 30, 0.8);
    hill(p, 150, 18, 0.2, QColor(0xA9, 0xD6, 0x8C), QColor(0x93, 0xC7, 0x73));
    tree(p, 420, 160, 1.2);
    tree(p, 462, 166, 0.85);
    hill(p, 178, 10, 0.6, QColor(0x8D, 0xC8, 0x6A), QColor(0x6A, 0xAE, 0x4B));
    fence(p, 186, -4, 504);
    // The seed fixes this scene's blade and flower layout.
    meadowDetails(p, 5, 190, 90, 22, {QColor(255, 255, 255), QColor(0xF5, 0xE0, 0x5A)});

    const AnimalFigures::Coat bay{QColor(0x9A, 0x5B, 0x32), QColor(0x3A, 0x24, 0x18)};
    const AnimalFigures::Coat foalCoat{QColor(0xB8, 0x7A, 0x4C), QColor(0x5A, 0x3A, 0x26)};
    // Figures are placed in call order, so later figures cover earlier ones where they overlap.
    place(p, 14, 236, 1.28, false, [&](QPainter &q) { AnimalFigures::horse(q, bay, false); });
    place(p, 168, 246, 0.85, false, [&](QPainter &q) { AnimalFigures::horse(q, foalCoat, true); });
    place(p, 326, 238, 1.22, true, [](QPainter &q) { AnimalFigures::cow(q, false); });
    place(p, 266, 258, 0.72, true, [](QPainter &q) { AnimalFigures::cow(q, true); });
    p.end();
    return image;
}

QImage meadow() {
    QImage image = ArtOutput::canvas(sceneSize, Qt::white);
    QPainter p(&image);
    ArtOutput::prepare(p);
    sky(p, QColor(0x86, 0xC9, 0xF0), QColor(0xE4, 0xF4, 0xFC));
    sun(p, QPointF(70, 46), 18);
    cloud(p, 260, 40, 1.0);
    cloud(p, 420, 62, 0.7);
    hill(p, 140, 26, 0.5, QColor(0xB5, 0xDA, 0x95), QColor(0x9B, 0xCB, 0x7B));
    hill(p, 168, 14, 0.1, QColor(0x9C, 0xCF, 0x78), QColor(0x72, 0xB3, 0x52));
    tree(p, 40, 158, 0.9);
    meadowDetails(p, 11, 176, 110, 40,
                  {QColor(255, 255, 255), QColor(0xF3, 0x8B, 0xB5), QColor(0xB3, 0x9C, 0xF0),
                   QColor(0xF5, 0xE0, 0x5A)});

    const AnimalFigures::Coat whiteGoat{QColor(0xEE, 0xE9, 0xDF), QColor(0x8C, 0x82, 0x74)};
    const AnimalFigures::Coat brownGoat{QColor(0xA8, 0x73, 0x45), QColor(0x4A, 0x33, 0x22)};
    place(p, 300, 196, 0.75, true, [](QPainter &q) { AnimalFigures::sheep(q); });
    place(p, 120, 200, 0.8, false, [&](QPainter &q) { AnimalFigures::goat(q, brownGoat); });
    place(p, 30, 244, 1.15, false, [](QPainter &q) { AnimalFigures::sheep(q); });
    place(p, 200, 252, 1.2, true, [](QPainter &q) { AnimalFigures::sheep(q); });
    place(p, 360, 248, 1.2, false, [&](QPainter &q) { AnimalFigures::goat(q, whiteGoat); });
    p.end();
    return image;
}

QImage piglets() {
    QImage image = ArtOutput::canvas(sceneSize, Qt::white);
    QPainter p(&image);
    ArtOutput::prepare(p);
    sky(p, QColor(0x8B, 0xCC, 0xF1), QColor(0xE6, 0xF5, 0xFC));
    sun(p, QPointF(250, 52), 17);
    cloud(p, 120, 40, 0.9);
    cloud(p, 380, 30, 1.1);
    hill(p, 150, 16, 0.3, QColor(0xAE, 0xD8, 0x8E), QColor(0x98, 0xCA, 0x78));
    barn(p, 330, 162, 1.35);
    tree(p, 470, 160, 1.0);
    hill(p, 172, 8, 0.7, QColor(0x98, 0xCE, 0x72), QColor(0x74, 0xB4, 0x55));

    // A mud puddle and some straw in the foreground.
    p.setPen(Qt::NoPen);
    // A darker outer ellipse, with a smaller, lighter one drawn over it, shifted up and left.
    p.setBrush(QColor(0x8A, 0x6A, 0x4A));
    p.drawEllipse(QPointF(250, 238), 120, 18);
    p.setBrush(QColor(0x9E, 0x7D, 0x5A));
    p.drawEllipse(QPointF(244, 234), 96, 11);
    meadowDetails(p, 23, 180, 80, 16, {QColor(255, 255, 255), QColor(0xF5, 0xE0, 0x5A)});
    p.setPen(QPen(QColor(0xE8, 0xC8, 0x6A), 1.4, Qt::SolidLine, Qt::RoundCap));
    // Straw uses its own fixed seed, separate from the meadow details. It scatters 60 strokes over
    // x 20 to 130 and y 190 to 214.
    QRandomGenerator rng(42);
    for (int i = 0; i < 60; ++i) {
        const qreal x = 20 + rng.bounded(110.0);
        const qreal y = 190 + rng.bounded(24.0);
        const qreal a = rng.bounded(2 * M_PI);
        // Each stroke extends 9 horizontally but only 3 vertically, so the straw lies flat
        // whatever its random angle.
        p.drawLine(QPointF(x, y), QPointF(x + std::cos(a) * 9, y + std::sin(a) * 3));
    }

    // Each place call draws over the earlier ones, so the order sets which pig overlaps which.
    place(p, 40, 206, 0.78, false, [](QPainter &q) { AnimalFigures::pig(q, true); });
    place(p, 140, 200, 0.65, true, [](QPainter &q) { AnimalFigures::pig(q, true, true); });
    place(p, 200, 238, 0.95, false, [](QPainter &q) { AnimalFigures::pig(q, true); });
    place(p, 320, 246, 1.05, true, [](QPainter &q) { AnimalFigures::pig(q, true, true); });
    place(p, 60, 262, 1.1, true, [](QPainter &q) { AnimalFigures::pig(q, true); });
    place(p, 380, 204, 0.7, false, [](QPainter &q) { AnimalFigures::pig(q, true); });
    p.end();
    return image;
}

} // namespace

void SceneArt::writeAll(ArtOutput &out) {
    // Each scene function returns its finished image, which is saved at sceneSize.
    out.jpeg(QStringLiteral("wide/ImgCC.jpg"), pasture(), sceneSize);
    out.jpeg(QStringLiteral("wide/ImgSS.jpg"), meadow(), sceneSize);
    out.jpeg(QStringLiteral("wide/ImgPP.jpg"), piglets(), sceneSize);
}
