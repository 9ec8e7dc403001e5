/*
 * Draws the maker logo with QPainter. drawMark paints a design laid out in 100 units, scaled into
 * any rectangle. drawLockup puts the mark in a square as tall as the area. To its right, it fits
 * the word mark and an optional ruled tagline by shrinking fonts one pixel at a time. writeAll
 * renders the lockup with no tagline to a PNG.
 */
#include "MakerLogo.h"

#include "ArtFonts.h"
#include "ArtOutput.h"
#include "ArtPalette.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

void MakerLogo::drawMark(QPainter &p, const QRectF &square) {
    p.save();
    p.translate(square.topLeft());
    // The x and y scales are independent, so a non-square rectangle stretches the mark.
    p.scale(square.width() / 100, square.height() / 100);

    QLinearGradient fill(0, 0, 0, 100);
    fill.setColorAt(0, QColor(0x3F, 0xA4, 0xDD));
    fill.setColorAt(1, QColor(0x1B, 0x5E, 0x92));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, 100, 100), 22, 22);

    QPainterPath k;
    k.addRoundedRect(QRectF(24, 20, 13, 60), 3, 3);
    p.setBrush(Qt::white);
    p.drawPath(k);

    // The lower arm of the K turns into a heartbeat-like measuring trace; the upper arm is drawn
    // over its start so the two meet cleanly at the stem.
    QPainterPath trace;
    trace.moveTo(38, 55);
    trace.lineTo(53, 69);
    trace.lineTo(59, 60);
    trace.lineTo(67, 80);
    trace.lineTo(73, 68);
    trace.lineTo(82, 68);
    p.setPen(QPen(QColor(0x9B, 0xE1, 0x6E), 8.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace);

    p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The upper arm is drawn after the trace, so its thick white stroke lies over the trace's
    // start at (38, 55).
    p.drawLine(QPointF(33, 57), QPointF(67, 26));
    p.restore();
}

void MakerLogo::drawLockup(QPainter &p, const QRectF &area, const QString &tagline) {
    const qreal h = area.height();
    drawMark(p, QRectF(area.left(), area.top(), h, h));

    // The text begins 0.18 h past the square's right edge. In writeAll, h = 160 gives textLeft
    // 198.8 and textWidth 740 - 198.8 = 541.2.
    const qreal textLeft = area.left() + h * 1.18;
    const qreal textWidth = area.right() - textLeft;
    QFont name = ArtFonts::font(h * (tagline.isEmpty() ? 0.58 : 0.5), true);
    name.setLetterSpacing(QFont::PercentageSpacing, 104);
    QFont suffix = ArtFonts::font(h * (tagline.isEmpty() ? 0.36 : 0.3), true);

    // Shrink the word mark until "KORVAT" and "S. A." fit the area side by side.
    const QString word = QStringLiteral("KORVAT");
    const QString form = QStringLiteral("S. A.");
    // Each pass shrinks the name by one pixel and the suffix by one, keeping the suffix at 5 or
    // more. The loop stops when both fit or the name drops below 6.
    for (;;) {
        const qreal width = QFontMetricsF(name).horizontalAdvance(word) + h * 0.12 +
                            QFontMetricsF(suffix).horizontalAdvance(form);
        if (width <= textWidth || name.pixelSize() < 6)
            break;
        name.setPixelSize(name.pixelSize() - 1);
        suffix.setPixelSize(qMax(5, suffix.pixelSize() - 1));
    }
    const QFontMetricsF nameMetrics(name);
    // With no tagline, the cap height is centred on the area's middle. With a tagline, the caps
    // sit 0.08 h below the top to leave room underneath.
    const qreal baseline = tagline.isEmpty() ? area.top() + h * 0.5 + nameMetrics.capHeight() / 2
                                             : area.top() + h * 0.08 + nameMetrics.capHeight();
    p.setFont(name);
    p.setPen(ArtPalette::brandNavy);
    p.drawText(QPointF(textLeft, baseline), word);
    p.setFont(suffix);
    p.setPen(ArtPalette::brandBlue);
    p.drawText(QPointF(textLeft + nameMetrics.horizontalAdvance(word) + h * 0.12, baseline), form);

    if (!tagline.isEmpty()) {
        QFont tag = ArtFonts::font(h * 0.24);
        // The tagline shrinks on its own until it fits textWidth, and it does not go below 6
        // pixels.
        while (QFontMetricsF(tag).horizontalAdvance(tagline) > textWidth && tag.pixelSize() > 6)
            tag.setPixelSize(tag.pixelSize() - 1);
        p.setPen(QPen(ArtPalette::brandGreen, qMax(1.0, h * 0.03)));
        // The green rule sits 0.14 h below the baseline. The tagline's ascent starts 0.06 h below
        // the rule.
        const qreal ruleY = baseline + h * 0.14;
        p.drawLine(QPointF(textLeft, ruleY), QPointF(area.right(), ruleY));
        p.setFont(tag);
        p.setPen(ArtPalette::textDark);
        p.drawText(QPointF(textLeft, ruleY + h * 0.06 + QFontMetricsF(tag).ascent()), tagline);
    }
}

void MakerLogo::writeAll(ArtOutput &out) {
    // The report places the logo in a 60 x 16 mm frame, hence the 3.75 : 1 proportion.
    const QSize size(750, 200);
    QImage image = ArtOutput::canvas(size);
    QPainter p(&image);
    ArtOutput::prepare(p);
    drawLockup(p, QRectF(10, 20, 730, 160));
    // Painting is ended before the image is handed to the output.
    p.end();
    out.png(QStringLiteral("logo/maker.png"), image, size);
}
