/*
 * Renders the kind buttons as PNGs, two per animal group. Each group has an active face in blue
 * and an inactive one in grey. Both show the same pair of head silhouettes scaled into 56-unit
 * squares at the left and right.
 */
#include "KindButtonArt.h"

#include "ArtOutput.h"
#include "ArtPalette.h"
#include "HeadShapes.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

const QSize buttonSize(150, 70);

// letter becomes the file name suffix. first is drawn at the left, and second at the right.
struct KindHeads {
    const char *letter;
    QPainterPath first;
    QPainterPath second;
};

QImage drawButton(const KindHeads &heads, bool active) {
    QImage image = ArtOutput::canvas(buttonSize);
    QPainter p(&image);
    ArtOutput::prepare(p);

    // The face is inset 1.5 from the 150 x 70 canvas so the 2-wide active pen is not clipped at
    // the edges.
    const QRectF face(1.5, 1.5, 147, 67);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    if (active) {
        fill.setColorAt(0, QColor(0xF4, 0xFA, 0xFF));
        fill.setColorAt(1, QColor(0xD3, 0xEA, 0xFA));
        p.setPen(QPen(ArtPalette::brandBlue, 2));
    } else {
        fill.setColorAt(0, QColor(0xFB, 0xFB, 0xFC));
        fill.setColorAt(1, QColor(0xE6, 0xE9, 0xEC));
        p.setPen(QPen(QColor(0xB8, 0xBF, 0xC6), 1.2));
    }
    p.setBrush(fill);
    p.drawRoundedRect(face, 10, 10);

    const QColor ink = active ? ArtPalette::silhouetteBlue : ArtPalette::silhouetteGrey;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal side = 56;
    // This centres the heads vertically: (70 - 56) / 2 = 7.
    const qreal top = (buttonSize.height() - side) / 2;
    p.save();
    p.translate(14, top);
    p.scale(side / 100, side / 100);
    p.drawPath(heads.first);
    p.restore();
    p.save();
    // The right head starts at 150 - 14 - 56 = 80, which mirrors the left margin of 14.
    p.translate(buttonSize.width() - 14 - side, top);
    p.scale(side / 100, side / 100);
    p.drawPath(heads.second);
    p.restore();
    return image;
}

} // namespace

void KindButtonArt::writeAll(ArtOutput &out) {
    const KindHeads kinds[] = {
        {"C", HeadShapes::cow(), HeadShapes::mirrored(HeadShapes::horse())},
        {"S", HeadShapes::sheep(), HeadShapes::mirrored(HeadShapes::goat())},
        {"P", HeadShapes::pig(), HeadShapes::mirrored(HeadShapes::pigProfile())},
    };
    for (const KindHeads &kind : kinds) {
        const QString name = QStringLiteral("kinds/JvBitB_") + kind.letter;
        out.png(name + ".png", drawButton(kind, true), buttonSize);
        // The active image takes no suffix, and the inactive one adds "T".
        out.png(name + "T.png", drawButton(kind, false), buttonSize);
    }
}
