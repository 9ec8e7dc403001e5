/*
 * Draws six 24 x 16 language flags on a white canvas and writes them to flags/<iso>.png. flag()
 * picks the drawing by ISO code and then always adds a faint 1-pixel border. A code with no branch
 * gives a plain white flag with only that border.
 */
#include "FlagArt.h"

#include "ArtOutput.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <initializer_list>

namespace {

const QSize flagSize(24, 16);

// Stripes on whole pixels, so that the small flag stays crisp.
void horizontalStripes(QPainter &p, std::initializer_list<std::pair<int, QColor>> stripes) {
    // Bands stack from the top with no height check, so each list must add up to 16, as 8 + 8, 5 +
    // 6 + 5 and 4 + 8 + 4 do.
    int y = 0;
    for (const auto &[height, colour] : stripes) {
        p.fillRect(QRect(0, y, flagSize.width(), height), colour);
        y += height;
    }
}

// Each colour takes a fixed 8-pixel column, so exactly three colours fill the 24-pixel width.
void verticalStripes(QPainter &p, std::initializer_list<QColor> colours) {
    int x = 0;
    for (const QColor &colour : colours) {
        p.fillRect(QRect(x, 0, 8, flagSize.height()), colour);
        x += 8;
    }
}

// Painted in layers: blue field, wide white diagonals, thin offset red diagonals, then the white
// and red cross on whole pixels with antialiasing off. The clip rect keeps the diagonal strokes
// that start outside the flag inside it.
void unionFlag(QPainter &p) {
    const QColor blue(0x01, 0x21, 0x69);
    const QColor red(0xC8, 0x10, 0x2E);
    p.fillRect(QRect(QPoint(0, 0), flagSize), blue);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRect(QPoint(0, 0), flagSize));
    p.setPen(QPen(Qt::white, 3.4));
    p.drawLine(QPointF(0, 0), QPointF(24, 16));
    p.drawLine(QPointF(24, 0), QPointF(0, 16));
    // The red diagonals sit off-centre, counterchanged around the white ones.
    p.setPen(QPen(red, 1.1));
    p.drawLine(QPointF(0, -0.7), QPointF(12, 7.3));
    p.drawLine(QPointF(12, 8.7), QPointF(24, 16.7));
    p.drawLine(QPointF(24.7, 0), QPointF(12.7, 8));
    p.drawLine(QPointF(11.3, 8), QPointF(-0.7, 16));
    p.setRenderHint(QPainter::Antialiasing, false);
    // The 6-wide white bands go down before the 4-wide red ones centred in them, leaving 1 white
    // pixel each side: x 9-15 around 10-14, y 5-11 around 6-10.
    p.fillRect(QRect(9, 0, 6, 16), Qt::white);
    p.fillRect(QRect(0, 5, 24, 6), Qt::white);
    p.fillRect(QRect(10, 0, 4, 16), red);
    p.fillRect(QRect(0, 6, 24, 4), red);
}

QImage flag(const QString &iso) {
    QImage image = ArtOutput::canvas(flagSize, Qt::white);
    QPainter p(&image);
    if (iso == QLatin1String("en"))
        unionFlag(p);
    else if (iso == QLatin1String("pl"))
        horizontalStripes(p, {{8, Qt::white}, {8, QColor(0xDC, 0x14, 0x3C)}});
    else if (iso == QLatin1String("de"))
        horizontalStripes(
            p, {{5, QColor(0x1A, 0x1A, 0x1A)}, {6, QColor(0xDD, 0x00, 0x00)}, {5, QColor(0xFF, 0xCE, 0x00)}});
    else if (iso == QLatin1String("fr"))
        verticalStripes(p, {QColor(0x00, 0x55, 0xA4), Qt::white, QColor(0xEF, 0x41, 0x35)});
    else if (iso == QLatin1String("es"))
        horizontalStripes(
            p, {{4, QColor(0xAA, 0x15, 0x1B)}, {8, QColor(0xF1, 0xBF, 0x00)}, {4, QColor(0xAA, 0x15, 0x1B)}});
    else if (iso == QLatin1String("ru"))
        horizontalStripes(p, {{5, Qt::white}, {6, QColor(0x00, 0x39, 0xA6)}, {5, QColor(0xD5, 0x2B, 0x1E)}});

    // A faint edge keeps white stripes visible on a white list.
    p.setRenderHint(QPainter::Antialiasing, false);
    // unionFlag leaves a clip and antialiasing set, so both are reset here; the border then lands
    // on exact pixels and is not cut.
    p.setClipping(false);
    p.setPen(QColor(0, 0, 0, 70));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, flagSize.width() - 1, flagSize.height() - 1));
    p.end();
    return image;
}

} // namespace

void FlagArt::writeAll(ArtOutput &out) {
    for (const char *iso : {"en", "pl", "de", "fr", "es", "ru"})
        out.png(QStringLiteral("flags/%1.png").arg(QLatin1String(iso)), flag(QLatin1String(iso)), flagSize);
}
