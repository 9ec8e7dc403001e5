/*
 * Builds the animal head silhouettes as QPainterPaths in a 100-unit box. Each shape is made from
 * cubic outlines and ellipses joined with united, and then eyes, nostrils and mouths are cut out
 * with subtracted. The result is one outline that fills with a single brush, with no overlapping
 * seams, and the background shows through the holes. Paired ears and horns are drawn once on the
 * left and copied across by flippedInBox. Every call builds a fresh path, with no shared state.
 */
#include "HeadShapes.h"

#include <QTransform>

namespace {

// Wraps addEllipse in a returned path so several ellipses can be chained with united and
// subtracted in one expression.
QPainterPath ellipse(qreal cx, qreal cy, qreal rx, qreal ry) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), rx, ry);
    return p;
}

// Mirror about the vertical centre line of the 100-unit box, for shapes built from one half.
QPainterPath flippedInBox(const QPainterPath &path) {
    // The matrix maps x to 100 - x and leaves y unchanged. For example, the cow's horn tip at (13,
    // 5) becomes (87, 5).
    return QTransform(-1, 0, 0, 1, 100, 0).map(path);
}

} // namespace

// Callers use this to turn the left-looking profile heads to face right.
QPainterPath HeadShapes::mirrored(const QPainterPath &path) {
    return flippedInBox(path);
}

QPainterPath HeadShapes::cow() {
    QPainterPath horn;
    horn.moveTo(33, 24);
    horn.cubicTo(24, 23, 15, 17, 13, 5);
    horn.cubicTo(19, 12, 27, 14, 37, 15);
    horn.closeSubpath();

    QPainterPath ear;
    ear.moveTo(31, 29);
    ear.cubicTo(22, 24, 9, 25, 3, 33);
    ear.cubicTo(10, 41, 22, 42, 31, 38);
    ear.closeSubpath();

    QPainterPath face;
    face.moveTo(31, 22);
    face.cubicTo(36, 13, 64, 13, 69, 22);
    face.cubicTo(71, 36, 67, 52, 63, 66);
    face.cubicTo(69, 70, 70, 80, 66, 87);
    face.cubicTo(60, 95, 40, 95, 34, 87);
    face.cubicTo(30, 80, 31, 70, 37, 66);
    face.cubicTo(33, 52, 29, 36, 31, 22);
    face.closeSubpath();

    // Uniting the face with both horns and both ears merges their overlaps into one outline before
    // the holes are cut.
    QPainterPath head = face.united(horn).united(flippedInBox(horn)).united(ear).united(flippedInBox(ear));
    // The eyes at y 41 and nostrils at y 82 are placed symmetrically about x = 50.
    QPainterPath holes = ellipse(39, 41, 3.4, 4)
                             .united(ellipse(61, 41, 3.4, 4))
                             .united(ellipse(42.5, 82, 3.2, 4.2))
                             .united(ellipse(57.5, 82, 3.2, 4.2));
    QPainterPath muzzleLine;
    // A thin bar, 30 wide and 2.2 high, that is subtracted to leave a groove across the muzzle.
    muzzleLine.addRoundedRect(QRectF(35, 70.5, 30, 2.2), 1.1, 1.1);
    return head.subtracted(holes).subtracted(muzzleLine);
}

QPainterPath HeadShapes::horse() {
    // A single closed outline whose first points form the two pointed ears, reaching (57, 1) and
    // (71, 8). The neck runs down to the bottom edge, y = 100, between x 54 and 97.
    QPainterPath p;
    p.moveTo(60, 17);
    p.lineTo(57, 1);
    p.cubicTo(63, 4, 67, 9, 68, 16);
    p.lineTo(71, 8);
    p.cubicTo(74, 12, 74, 18, 72, 22);
    p.cubicTo(84, 32, 92, 56, 97, 100);
    p.lineTo(54, 100);
    p.cubicTo(56, 88, 57, 78, 52, 70);
    p.cubicTo(45, 64, 37, 72, 26, 83);
    p.cubicTo(20, 89, 12, 92, 7, 88);
    p.cubicTo(2, 84, 3, 76, 8, 70);
    p.cubicTo(18, 56, 33, 34, 44, 22);
    p.cubicTo(48, 18, 54, 16, 60, 17);
    p.closeSubpath();

    // The mane is a separate strip along the back of the neck, united so that it shares the head's
    // outline.
    QPainterPath mane;
    mane.moveTo(70, 20);
    mane.cubicTo(84, 26, 96, 50, 100, 96);
    mane.lineTo(92, 70);
    mane.cubicTo(88, 50, 82, 36, 70, 24);
    mane.closeSubpath();

    // The first ellipse is the eye at (47, 33), and the second is the nostril near the muzzle at
    // (11, 79).
    QPainterPath holes = ellipse(47, 33, 3.4, 2.6).united(ellipse(11, 79, 2.2, 3.2));
    QPainterPath mouth;
    mouth.moveTo(6, 86);
    mouth.quadTo(12, 86, 16, 90);
    mouth.lineTo(15, 91.5);
    mouth.quadTo(11, 88, 6, 88);
    mouth.closeSubpath();
    return p.united(mane).subtracted(holes).subtracted(mouth);
}

QPainterPath HeadShapes::sheep() {
    // Five overlapping ellipses form the wool cap. The face drawn below reaches up into it from y
    // 28.
    QPainterPath wool = ellipse(50, 20, 16, 13)
                            .united(ellipse(36, 26, 12, 11))
                            .united(ellipse(64, 26, 12, 11))
                            .united(ellipse(43, 12, 10, 9))
                            .united(ellipse(57, 12, 10, 9));

    QPainterPath ear;
    ear.moveTo(34, 33);
    ear.cubicTo(24, 30, 10, 32, 3, 40);
    ear.cubicTo(10, 46, 24, 45, 35, 41);
    ear.closeSubpath();

    QPainterPath face;
    face.moveTo(34, 28);
    face.cubicTo(40, 24, 60, 24, 66, 28);
    face.cubicTo(68, 46, 64, 66, 60, 84);
    face.cubicTo(57, 95, 43, 95, 40, 84);
    face.cubicTo(36, 66, 32, 46, 34, 28);
    face.closeSubpath();

    QPainterPath head = wool.united(face).united(ear).united(flippedInBox(ear));
    QPainterPath nose;
    nose.moveTo(44, 80);
    nose.quadTo(50, 78, 56, 80);
    nose.quadTo(53, 86, 50, 87);
    nose.quadTo(47, 86, 44, 80);
    nose.closeSubpath();
    // The eyes at x 41.5 and 58.5 mirror each other about x = 50. The nose is a rounded triangle
    // between y 78 and 87.
    return head.subtracted(ellipse(41.5, 44, 3, 3.6)).subtracted(ellipse(58.5, 44, 3, 3.6)).subtracted(nose);
}

QPainterPath HeadShapes::goat() {
    // One closed outline with a pointed tip at (31, 99) under the jaw. The neck reaches the bottom
    // edge between x 57 and 96.
    QPainterPath p;
    p.moveTo(56, 24);
    p.cubicTo(44, 26, 32, 40, 22, 58);
    p.cubicTo(17, 66, 12, 70, 12, 75);
    p.cubicTo(12, 80, 18, 82, 24, 81);
    p.lineTo(28, 82);
    p.lineTo(31, 99);
    p.lineTo(40, 81);
    p.cubicTo(47, 79, 54, 77, 58, 72);
    p.cubicTo(60, 82, 59, 92, 57, 100);
    p.lineTo(96, 100);
    p.cubicTo(90, 70, 82, 42, 68, 28);
    p.cubicTo(64, 24, 60, 23, 56, 24);
    p.closeSubpath();

    QPainterPath horn;
    horn.moveTo(55, 27);
    horn.cubicTo(60, 8, 78, 0, 93, 9);
    horn.cubicTo(96, 11, 96, 14, 93, 13);
    horn.cubicTo(81, 8, 70, 14, 66, 27);
    horn.closeSubpath();

    QPainterPath ear;
    ear.moveTo(64, 33);
    ear.cubicTo(74, 31, 86, 36, 93, 44);
    ear.cubicTo(84, 47, 72, 44, 64, 40);
    ear.closeSubpath();

    // The eye at (45, 40) and the nostril at (16, 72) are cut from the final union, so they go
    // through the horn and ear too if those overlap.
    QPainterPath holes = ellipse(45, 40, 3.2, 2.6).united(ellipse(16, 72, 2, 2.8));
    return p.united(horn).united(ear).subtracted(holes);
}

QPainterPath HeadShapes::pig() {
    QPainterPath head = ellipse(50, 56, 38, 33);
    QPainterPath ear;
    ear.moveTo(20, 36);
    ear.cubicTo(14, 24, 10, 12, 8, 2);
    ear.cubicTo(20, 6, 32, 14, 40, 25);
    ear.closeSubpath();
    // Only the left ear is drawn, and its mirror completes the pair about x = 50.
    head = head.united(ear).united(flippedInBox(ear));

    // The snout is cut as a ring about 3 units wide, 17 x 12.5 minus 14 x 9.8. This leaves the
    // inner disc attached as an island inside the head.
    QPainterPath snoutRing = ellipse(50, 66, 17, 12.5).subtracted(ellipse(50, 66, 14, 9.8));
    // The nostrils at x 44 and 56, each 3 x 4.6, lie inside the inner disc, which spans x 36 to 64
    // and y 56.2 to 75.8. This leaves them as holes in the island.
    QPainterPath nostrils = ellipse(44, 66, 3, 4.6).united(ellipse(56, 66, 3, 4.6));
    QPainterPath eyes = ellipse(35, 46, 3.3, 3.8).united(ellipse(65, 46, 3.3, 3.8));
    return head.subtracted(snoutRing).subtracted(nostrils).subtracted(eyes);
}

QPainterPath HeadShapes::pigProfile() {
    QPainterPath p;
    p.moveTo(12, 40);
    p.cubicTo(28, 33, 42, 23, 56, 20);
    p.cubicTo(72, 17, 86, 26, 92, 44);
    p.cubicTo(96, 60, 98, 80, 98, 100);
    p.lineTo(44, 100);
    p.cubicTo(45, 88, 40, 80, 30, 76);
    p.cubicTo(24, 74, 17, 70, 12, 66);
    p.closeSubpath();

    QPainterPath snout;
    // The snout is a rounded block at x 3 to 16. The ellipse at (8.5, 52) that is subtracted below
    // is its nostril.
    snout.addRoundedRect(QRectF(3, 37, 13, 31), 5, 5);

    QPainterPath ear;
    ear.moveTo(50, 24);
    ear.cubicTo(48, 12, 54, 4, 62, 0);
    ear.cubicTo(70, 8, 72, 20, 68, 30);
    ear.closeSubpath();

    QPainterPath mouth;
    mouth.moveTo(16, 64);
    mouth.quadTo(24, 68, 30, 66);
    mouth.lineTo(30.5, 68);
    mouth.quadTo(23, 70.5, 16, 66.5);
    mouth.closeSubpath();
    return p.united(snout)
        .united(ear)
        .subtracted(ellipse(41, 42, 3, 3.4))
        .subtracted(ellipse(8.5, 52, 1.8, 3.6))
        .subtracted(mouth);
}
