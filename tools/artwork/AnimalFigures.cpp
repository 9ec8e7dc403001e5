/*
 * Draws farm animals as filled vector shapes, with the ground at y = 0 and up towards negative y.
 * Each figure paints back to front: far legs in a darker or lighter tone, then the tail and body,
 * then a translucent belly shade clipped to the body, then the near legs, the face details and the
 * eye. The horse, goat and pig fill body and head as one united path. Every figure wraps its work
 * in save and restore, so the pen and brush it sets never reach the caller.
 */
#include "AnimalFigures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A leg from the body down to the ground: full width at the body, a knee about halfway, a slim
// cannon bone and a slight fetlock above the hoof.
void leg(QPainter &p, qreal x, qreal top, qreal width, const QColor &colour, const QColor &hoof,
         qreal hoofHeight) {
    // Heights are negative above the ground, so scaling top gives points between top and the
    // ground. With top -44 the knee sits at -18.48, 42% of the way up.
    const qreal knee = top * 0.42;
    // The fetlock sits a little above the hoof: a hoof height of 4 and width of 7.5 give -4 -
    // 2.625 = -6.625.
    const qreal fetlock = -hoofHeight - width * 0.35;
    QPainterPath path;
    // The outline runs across the top, down the right side through knee and fetlock to the hoof
    // line, then back up the mirrored left side. It narrows to 0.56 of the width at the cannon.
    path.moveTo(x - width / 2, top);
    path.lineTo(x + width / 2, top);
    path.cubicTo(x + width * 0.5, top * 0.7, x + width * 0.36, knee * 1.2, x + width * 0.4, knee);
    path.cubicTo(x + width * 0.42, knee * 0.8, x + width * 0.28, knee * 0.6, x + width * 0.28, knee * 0.5);
    path.lineTo(x + width * 0.3, fetlock);
    path.quadTo(x + width * 0.4, fetlock + width * 0.2, x + width * 0.36, -hoofHeight);
    path.lineTo(x - width * 0.38, -hoofHeight);
    path.quadTo(x - width * 0.4, fetlock + width * 0.2, x - width * 0.3, fetlock);
    path.lineTo(x - width * 0.3, knee * 0.5);
    path.cubicTo(x - width * 0.3, knee * 0.6, x - width * 0.42, knee * 0.8, x - width * 0.4, knee);
    path.cubicTo(x - width * 0.36, knee * 1.2, x - width * 0.5, top * 0.7, x - width / 2, top);
    path.closeSubpath();
    p.setBrush(colour);
    p.drawPath(path);
    // The hoof starts 0.5 above the hoof line, so it overlaps the leg with no gap, and it ends
    // exactly at y = 0. A hoof height of 0, as the sheep uses, draws no hoof.
    if (hoofHeight > 0) {
        p.setBrush(hoof);
        p.drawRoundedRect(QRectF(x - width * 0.44, -hoofHeight - 0.5, width * 0.84, hoofHeight + 0.5), 1, 1);
    }
}

// Returned as a path instead of drawn, so figures can unite ellipses or clip them against a body.
QPainterPath ellipsePath(qreal cx, qreal cy, qreal rx, qreal ry) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

// A near-black disc with a semi-transparent white highlight of 0.35 radius, offset up and to the
// left.
void eye(QPainter &p, qreal x, qreal y, qreal r) {
    p.setBrush(QColor(0x1C, 0x1C, 0x1C));
    p.drawEllipse(QPointF(x, y), r, r);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(x - r * 0.3, y - r * 0.35), r * 0.35, r * 0.35);
}

} // namespace

void AnimalFigures::horse(QPainter &p, const Coat &coat, bool foal) {
    p.save();
    p.setPen(Qt::NoPen);
    // A foal stands on longer legs under a shorter, slimmer body.
    const qreal legTop = foal ? -58 : -44;
    // lift moves the body and head along with the leg tops. A foal's legs start at -58, so lift is
    // -14 and every body point rises by 14; an adult's lift is 0.
    const qreal lift = legTop + 44;
    // darker(125) divides the brightness by 1.25 for the far legs.
    const QColor far = coat.body.darker(125);
    const qreal legWidth = foal ? 6 : 7.5;

    // Far legs come first, so the body covers their tops: an adult's top at -44 lies above the
    // body's lower edge at -40.
    leg(p, 38, legTop, legWidth, far, coat.dark, 4);
    leg(p, 84, legTop, legWidth + 1, far, coat.dark, 4);

    // Tail.
    QPainterPath tail;
    tail.moveTo(98, -64 + lift);
    // Only the foal's control points add lift. An adult's lift is 0, so its fixed values equal the
    // lifted ones, while the foal's shorter tail ends at -44 - 14 = -58.
    tail.cubicTo(108, foal ? -58 + lift : -56, 106, foal ? -50 + lift : -34, foal ? 104 : 102,
                 foal ? -44 + lift : -22);
    p.setPen(QPen(coat.dark, foal ? 5 : 8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
    p.setPen(Qt::NoPen);

    QPainterPath body;
    body.moveTo(24, -62 + lift);
    body.cubicTo(26, -74 + lift, 50, -72 + lift, 66, -72 + lift);
    body.cubicTo(80, -74 + lift, 98, -73 + lift, 100, -58 + lift);
    body.cubicTo(102, -46 + lift, 94, -40 + lift, 84, -40 + lift);
    body.lineTo(34, -40 + lift);
    body.cubicTo(24, -40 + lift, 20, -50 + lift, 24, -62 + lift);
    body.closeSubpath();

    QPainterPath head;
    head.moveTo(42, -66 + lift);
    head.cubicTo(36, -80 + lift, 30, -92 + lift, 25, -100 + lift);
    head.lineTo(24, -108 + lift);
    head.lineTo(19, -101 + lift);
    head.cubicTo(13, -98 + lift, 6, -88 + lift, 1, -80 + lift);
    head.quadTo(-1, -73 + lift, 5, -72 + lift);
    head.cubicTo(10, -73 + lift, 14, -77 + lift, 18, -81 + lift);
    head.cubicTo(22, -76 + lift, 22, -64 + lift, 24, -56 + lift);
    head.closeSubpath();

    p.setBrush(coat.body);
    // Body and head are filled as one path, so their overlap at the neck is painted only once.
    p.drawPath(body.united(head));

    // Belly shade.
    p.setBrush(QColor(0, 0, 0, 22));
    // An ellipse centred near the belly line is intersected with the body, so only the part inside
    // the body darkens, at alpha 22 over the coat.
    p.drawPath(body.intersected(ellipsePath(62, -36 + lift, 40, 10)));

    // Near legs are drawn over the body. Their tops are 4 and 2 lower than the far legs', so they
    // start at or just above the body's lower edge: -40 and -42 for an adult, -54 and -56 for a
    // foal.
    leg(p, 30, legTop + 4, legWidth, coat.body, coat.dark, 4);
    leg(p, 78, legTop + 2, legWidth + 1.5, coat.body, coat.dark, 4);

    // Mane along the crest.
    QPainterPath mane;
    mane.moveTo(23, -102 + lift);
    mane.cubicTo(28, -94 + lift, 34, -82 + lift, 42, -70 + lift);
    p.setPen(QPen(coat.dark, foal ? 4 : 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mane);
    p.setPen(Qt::NoPen);

    // The eye goes on the head, then a small darker nostril goes near the muzzle tip.
    eye(p, 14, -92 + lift, 1.8);
    p.setBrush(coat.body.darker(160));
    p.drawEllipse(QPointF(3.5, -77 + lift), 1.2, 1.6);
    p.restore();
}

void AnimalFigures::cow(QPainter &p, bool calf) {
    p.save();
    p.setPen(Qt::NoPen);
    const QColor white(0xF7, 0xF6, 0xF1);
    const QColor shade(0xD9, 0xD7, 0xCF);
    const QColor black(0x2B, 0x2A, 0x2A);
    const QColor pink(0xF2, 0xB4, 0xB4);
    const qreal legTop = calf ? -46 : -38;
    // A calf's legs start at -46, which gives a lift of -8 and raises its body by 8 on longer
    // legs; a cow's lift is 0.
    const qreal lift = legTop + 38;
    const qreal legWidth = calf ? 7 : 9;

    // The far legs take the grey shade, which sets them behind the white near legs.
    leg(p, 38, legTop, legWidth, shade, black, 4);
    leg(p, 88, legTop, legWidth, shade, black, 4);

    QPainterPath body;
    body.moveTo(24, -66 + lift);
    body.lineTo(32, -70 + lift);
    body.cubicTo(52, -72 + lift, 80, -71 + lift, 95, -70 + lift);
    body.cubicTo(103, -68 + lift, 104, -56 + lift, 102, -44 + lift);
    body.cubicTo(100, -38 + lift, 95, -36 + lift, 88, -36 + lift);
    body.lineTo(32, -36 + lift);
    body.cubicTo(24, -36 + lift, 20, -46 + lift, 24, -66 + lift);
    body.closeSubpath();

    // Tail with a dark tuft.
    p.setPen(QPen(shade.darker(115), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The tail is drawn before the body, whose right edge then covers its root at x 102.
    p.drawLine(QPointF(102, -66 + lift), QPointF(105, -34 + lift));
    p.setPen(Qt::NoPen);
    p.setBrush(black);
    p.drawEllipse(QPointF(105, -32 + lift), 2.5, 4.5);

    p.setBrush(white);
    p.drawPath(body);

    // Holstein patches, kept inside the body.
    QPainterPath patches = ellipsePath(52, -62 + lift, 13, 9)
                               .united(ellipsePath(84, -56 + lift, 12, 12))
                               .united(ellipsePath(66, -44 + lift, 8, 6));
    // A calf gets its own two patches in place of the cow's three. Either set is clipped to the
    // body, so an ellipse at the edge never spills past the outline.
    if (calf)
        patches = ellipsePath(58, -60 + lift, 14, 10).united(ellipsePath(92, -58 + lift, 9, 9));
    p.setBrush(black);
    p.drawPath(patches.intersected(body));
    p.setBrush(QColor(0, 0, 0, 20));
    p.drawPath(body.intersected(ellipsePath(64, -33 + lift, 42, 8)));

    // Only the grown cow gets the udder and two teats below the belly line.
    if (!calf) {
        p.setBrush(pink);
        p.drawEllipse(QPointF(80, -36 + lift), 8, 5);
        p.drawRect(QRectF(76, -34 + lift, 1.6, 4));
        p.drawRect(QRectF(82, -34 + lift, 1.6, 4));
    }

    leg(p, 32, legTop + 2, legWidth, white, black, 4);
    leg(p, 94, legTop + 2, legWidth, white, black, 4);

    // The neck comes first, then the black head over it, then the white blaze and pink muzzle over
    // the head, so each detail lands on the shape beneath it.
    QPainterPath neck;
    neck.moveTo(34, -70 + lift);
    neck.cubicTo(26, -73 + lift, 18, -75 + lift, 12, -73 + lift);
    neck.lineTo(20, -50 + lift);
    neck.cubicTo(24, -44 + lift, 30, -40 + lift, 34, -38 + lift);
    neck.closeSubpath();
    p.setBrush(white);
    p.drawPath(neck);

    QPainterPath head;
    head.moveTo(14, -74 + lift);
    head.cubicTo(8, -73 + lift, 3, -64 + lift, 0, -55 + lift);
    head.quadTo(-1, -48 + lift, 6, -48 + lift);
    head.cubicTo(12, -48 + lift, 16, -50 + lift, 21, -50 + lift);
    head.cubicTo(24, -58 + lift, 22, -68 + lift, 14, -74 + lift);
    head.closeSubpath();
    p.setBrush(black);
    p.drawPath(head);
    // White blaze and pink muzzle.
    QPainterPath blaze;
    blaze.moveTo(9, -72 + lift);
    blaze.cubicTo(6, -66 + lift, 4, -60 + lift, 3, -55 + lift);
    blaze.lineTo(8, -56 + lift);
    blaze.cubicTo(9, -62 + lift, 11, -67 + lift, 12, -72 + lift);
    blaze.closeSubpath();
    p.setBrush(white);
    p.drawPath(blaze);
    p.setBrush(pink);
    p.drawEllipse(QPointF(4, -51.5 + lift), 5.5, 4);
    p.setBrush(pink.darker(140));
    p.drawEllipse(QPointF(2, -52 + lift), 1, 1.3);

    // Ear sticking out sideways and, for the cow, a short horn.
    QPainterPath ear;
    ear.moveTo(16, -70 + lift);
    ear.cubicTo(20, -77 + lift, 27, -77 + lift, 30, -73 + lift);
    ear.cubicTo(26, -70 + lift, 21, -68 + lift, 16, -70 + lift);
    ear.closeSubpath();
    p.setBrush(black);
    p.drawPath(ear);
    // Only the grown cow has a horn.
    if (!calf) {
        QPainterPath horn;
        horn.moveTo(11, -73 + lift);
        horn.cubicTo(9, -77 + lift, 11, -81 + lift, 15, -81 + lift);
        horn.cubicTo(14, -78 + lift, 15, -76 + lift, 16, -73 + lift);
        horn.closeSubpath();
        p.setBrush(QColor(0xC9, 0xB9, 0x92));
        p.drawPath(horn);
    }
    p.setBrush(white);
    // A white disc of radius 2.2 rings the 1.5-radius dark eye on the black head.
    p.drawEllipse(QPointF(11, -64 + lift), 2.2, 2.2);
    eye(p, 11, -64 + lift, 1.5);
    p.restore();
}

void AnimalFigures::sheep(QPainter &p) {
    p.save();
    p.setPen(Qt::NoPen);
    const QColor wool(0xF6, 0xF2, 0xE6);
    const QColor woolShade(0xDE, 0xD7, 0xC3);
    const QColor face(0x3E, 0x37, 0x33);

    // Hoof height 0, so no hooves are drawn. Far legs take a lighter tone of the face colour, and
    // near legs take the face colour itself.
    leg(p, 36, -30, 5, face.lighter(130), face, 0);
    leg(p, 80, -30, 5, face.lighter(130), face, 0);

    QPainterPath fleece;
    // Ten circles, each given as {x, y, radius}, are united into one fleece outline.
    const qreal puffs[][3] = {{34, -52, 12}, {48, -60, 13}, {64, -62, 13}, {80, -60, 13}, {92, -50, 12},
                              {88, -38, 11}, {72, -34, 12}, {54, -34, 12}, {38, -38, 11}, {62, -48, 18}};
    for (const auto &puff : puffs)
        fleece = fleece.united(ellipsePath(puff[0], puff[1], puff[2], puff[2]));
    p.setBrush(woolShade);
    // The fleece is filled twice. The shaded copy sits 2 units lower, so it shows only as a rim
    // along the bottom edge below the wool fill.
    p.drawPath(fleece.translated(0, 2));
    p.setBrush(wool);
    p.drawPath(fleece);

    leg(p, 30, -30, 5.5, face, face, 0);
    leg(p, 74, -30, 5.5, face, face, 0);

    QPainterPath head;
    head.moveTo(31, -60);
    head.cubicTo(27, -67, 18, -69, 13, -63);
    head.cubicTo(9, -59, 5, -53, 3, -48);
    head.cubicTo(1.5, -44, 5, -41, 9.5, -42);
    head.cubicTo(16, -43, 24, -47, 31, -52);
    head.closeSubpath();
    p.setBrush(face);
    p.drawPath(head);
    QPainterPath ear;
    ear.moveTo(24, -59);
    ear.cubicTo(30, -61, 36, -58, 38, -53);
    ear.cubicTo(33, -52, 28, -54, 24, -55);
    ear.closeSubpath();
    // The ear uses the face brush still set from the head.
    p.drawPath(ear);
    // Wool cap on the forehead.
    p.setBrush(wool);
    p.drawEllipse(QPointF(22, -65), 6, 5);
    p.drawEllipse(QPointF(28, -63), 5, 5);
    p.setBrush(face.lighter(160));
    p.drawEllipse(QPointF(5, -46.5), 1, 1.4);
    eye(p, 14, -57, 1.6);
    p.restore();
}

void AnimalFigures::goat(QPainter &p, const Coat &coat) {
    p.save();
    p.setPen(Qt::NoPen);
    const QColor far = coat.body.darker(122);
    // Hoof height 3 for every leg; the near legs start at -36, 2 lower than the far ones.
    leg(p, 38, -38, 5.5, far, coat.dark, 3);
    leg(p, 86, -38, 6, far, coat.dark, 3);

    QPainterPath body;
    body.moveTo(28, -60);
    body.cubicTo(40, -66, 76, -66, 92, -64);
    body.cubicTo(100, -62, 102, -52, 98, -44);
    body.cubicTo(94, -38, 86, -37, 80, -37);
    body.lineTo(36, -37);
    body.cubicTo(28, -37, 24, -48, 28, -60);
    body.closeSubpath();

    QPainterPath head;
    head.moveTo(40, -62);
    head.cubicTo(34, -70, 28, -80, 22, -86);
    head.cubicTo(18, -88, 12, -85, 8, -79);
    head.cubicTo(5, -75, 1, -71, 1, -68);
    head.quadTo(1, -65, 5, -65);
    head.lineTo(10, -66);
    head.lineTo(12, -57);
    head.lineTo(15, -66);
    head.cubicTo(20, -68, 24, -60, 28, -50);
    head.closeSubpath();

    // Short upright tail.
    QPainterPath tail;
    tail.moveTo(95, -62);
    tail.quadTo(100, -68, 103, -72);
    tail.quadTo(102, -64, 99, -58);
    tail.closeSubpath();

    p.setBrush(coat.body);
    // Body, head and tail are filled as one path in the coat colour.
    p.drawPath(body.united(head).united(tail));
    p.setBrush(QColor(0, 0, 0, 20));
    p.drawPath(body.intersected(ellipsePath(64, -34, 40, 8)));
    p.setBrush(coat.dark);
    // The beard triangle is one unit wider on the left and one unit longer than the chin notch in
    // the head outline, and it is filled in the dark colour over that notch.
    QPainterPath beard;
    beard.moveTo(9, -66);
    beard.lineTo(12, -56);
    beard.lineTo(15, -66);
    beard.closeSubpath();
    p.drawPath(beard);

    leg(p, 32, -36, 5.5, coat.body, coat.dark, 3);
    leg(p, 80, -36, 6, coat.body, coat.dark, 3);

    QPainterPath horn;
    horn.moveTo(19, -86);
    horn.cubicTo(22, -97, 32, -101, 38, -95);
    horn.cubicTo(32, -96, 26, -92, 24, -84);
    horn.closeSubpath();
    p.setBrush(QColor(0x8A, 0x7A, 0x62));
    p.drawPath(horn);
    QPainterPath ear;
    ear.moveTo(22, -80);
    ear.cubicTo(28, -82, 34, -80, 38, -76);
    ear.cubicTo(32, -74, 26, -76, 22, -77);
    ear.closeSubpath();
    p.setBrush(coat.body.darker(110));
    p.drawPath(ear);
    eye(p, 14, -78, 1.5);
    p.restore();
}

void AnimalFigures::pig(QPainter &p, bool piglet, bool spotted) {
    p.save();
    p.setPen(Qt::NoPen);
    const QColor skin = piglet ? QColor(0xF8, 0xC3, 0xC4) : QColor(0xF2, 0xAE, 0xB2);
    const QColor shade = skin.darker(118);
    // Pig legs are short: from -16 the knee lands at -6.72. The piglet's legs start a little
    // higher, at -18.
    const qreal legTop = piglet ? -18 : -16;

    // hind is the x of the far hind leg, and the near hind leg sits 6 to its left. The smaller
    // piglet body moves both hind legs in.
    const qreal hind = piglet ? 74 : 80;
    leg(p, 32, legTop, 7, shade, shade.darker(130), 2.5);
    leg(p, hind, legTop, 7.5, shade, shade.darker(130), 2.5);

    // Curly tail.
    QPainterPath tail;
    // The tail root stays inside the body's right side: the body ellipse reaches x 90 for a piglet
    // and 98 for a pig, against tail starts of 88 and 96. The body is drawn later and covers the
    // root.
    const qreal rump = piglet ? 88 : 96;
    tail.moveTo(rump, -34);
    tail.cubicTo(rump + 8, -36, rump + 8, -44, rump + 3, -43);
    tail.cubicTo(rump - 1, -42, rump + 2, -36, rump + 8, -38);
    p.setPen(QPen(shade, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
    p.setPen(Qt::NoPen);

    QPainterPath body = piglet ? ellipsePath(54, -30, 36, 18) : ellipsePath(58, -32, 40, 21);
    QPainterPath head = piglet ? ellipsePath(20, -34, 17, 16) : ellipsePath(20, -34, 16, 15);
    QPainterPath snout;
    snout.addRoundedRect(QRectF(0, -38, 10, 13), 4, 4);
    p.setBrush(skin);
    p.drawPath(body.united(head));
    // Spots are drawn only for spotted pigs, and they are clipped to body and head together.
    if (spotted) {
        const QPainterPath spots =
            ellipsePath(66, -38, 10, 8).united(ellipsePath(42, -24, 7, 6)).united(ellipsePath(24, -42, 6, 5));
        p.setBrush(QColor(0x5A, 0x4A, 0x4C));
        p.drawPath(spots.intersected(body.united(head)));
    }
    p.setBrush(QColor(0, 0, 0, 16));
    p.drawPath(body.intersected(ellipsePath(60, -14, 38, 7)));

    leg(p, 26, legTop, 7.5, skin, shade.darker(130), 2.5);
    leg(p, hind - 6, legTop, 8, skin, shade.darker(130), 2.5);

    // The snout is drawn after the near legs, in a slightly darker skin, and the two nostrils go
    // on it.
    p.setBrush(skin.darker(108));
    p.drawPath(snout);
    p.setBrush(shade.darker(140));
    p.drawEllipse(QPointF(2.5, -33), 1, 2);
    p.drawEllipse(QPointF(6, -33), 1, 2);

    QPainterPath ear;
    ear.moveTo(22, -46);
    ear.cubicTo(20, -54, 16, -58, 10, -58);
    ear.cubicTo(12, -52, 12, -46, 16, -42);
    ear.closeSubpath();
    p.setBrush(shade);
    p.drawPath(ear);
    eye(p, 14, -40, 1.6);

    // The mouth is a stroked curve of width 1. Apart from the tail, it is the pig's only stroked
    // line.
    QPainterPath mouth;
    mouth.moveTo(8, -24);
    mouth.quadTo(12, -21, 17, -23);
    p.setPen(QPen(shade.darker(130), 1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
    p.restore();
}
