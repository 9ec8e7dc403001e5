/*
 * Paints a prepared report page onto any QPainter: it scales report dots to the device's
 * resolution and draws each item in order, namely fills, texts with their frames, images and
 * recorded pictures. A small state record skips font and pen changes that would repeat the current
 * ones, and it is reset after fills and pictures. An optional cache, which the caller keeps across
 * pages, holds shaped glyph runs by look and text and decoded images by data buffer. toImage
 * renders one page onto a white raster at a given resolution.
 */
#include "PageRenderer.h"

#include "ReportUnits.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace {

// QPicture contents are drawn in 1/96 inch from the object's top left.
constexpr double pictureUnitsPerInch = 96.0;

// Fill kinds other than Solid and VerticalGradient draw nothing; the gradient runs from the rect's
// top edge to its bottom edge.
void drawFill(QPainter &painter, const PreparedItem &item, const QRectF &rect) {
    if (item.fill.kind == BandFill::Kind::Solid) {
        painter.fillRect(rect, item.fill.top);
    } else if (item.fill.kind == BandFill::Kind::VerticalGradient) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, item.fill.top);
        gradient.setColorAt(1, item.fill.bottom);
        painter.fillRect(rect, gradient);
    }
}

// What the painter is set up for, so font and pen change only where the look does: setting a
// font costs more than drawing a short text, and a PDF page writes out every change of pen.
struct PainterState {
    // Compared by address, so a different TextLook object sets the font again even when the fonts
    // are equal.
    const TextLook *font = nullptr;
    bool penKnown = false;
};

// Text is drawn in the pen's colour alone; a frame's pen of that colour serves it as well.
void usePen(QPainter &painter, const QPen &pen, PainterState &state) {
    // Once the pen is known, a frame pen equal to the current one is not set again.
    if (!state.penKnown || painter.pen() != pen) {
        painter.setPen(pen);
        state.penKnown = true;
    }
}

void useTextColour(QPainter &painter, const QColor &colour, PainterState &state) {
    // Any solid pen of the right colour is kept, whatever its width, because text uses only the
    // colour.
    if (!state.penKnown || painter.pen().style() != Qt::SolidLine || painter.pen().color() != colour) {
        painter.setPen(colour);
        state.penKnown = true;
    }
}

void drawFrame(QPainter &painter, const TextLook &look, const QRectF &rect, PainterState &state) {
    if (!look.frameSides)
        return;
    // Square caps extend each side by half the pen width, so separately drawn sides meet at the
    // corners.
    QPen pen(look.frameColor, ReportUnits::fromMm(look.frameWidthMm));
    pen.setCapStyle(Qt::SquareCap);
    usePen(painter, pen, state);
    if (look.frameSides == FrameAll) {
        painter.drawRect(rect);
        return;
    }
    if (look.frameSides & FrameLeft)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (look.frameSides & FrameTop)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (look.frameSides & FrameRight)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (look.frameSides & FrameBottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

// The glyphs of a one-line text, placed from its baseline's start.
QList<QGlyphRun> shaped(const TextLook &look, const QString &text) {
    // No line width is set, so the whole text is laid out as one line at the origin.
    QTextLayout layout(text, look.font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    QList<QGlyphRun> runs = line.glyphRuns();
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        // Glyph positions come relative to the line's top; subtracting the ascent makes them
        // relative to the baseline. Example: with ascent 10, a glyph at y 10 moves to 0.
        for (QPointF &position : positions)
            position.ry() -= line.ascent();
        run.setPositions(positions);
    }
    return runs;
}

// Shaped texts kept at most: dates seldom repeat, so the cache is emptied when full rather than
// growing with the report.
constexpr int glyphTextsKept = 20000;

const QList<QGlyphRun> &glyphsOf(const TextLook &look, const QString &text, PageRenderer::Cache &cache) {
    // Keyed by the look's address, then by text; operator[] adds an empty inner hash for a new
    // look.
    QHash<QString, QList<QGlyphRun>> &known = cache.glyphs[&look];
    auto found = known.constFind(text);
    if (found != known.constEnd())
        return *found;
    // Counts new texts over all looks. On the 20001st, every inner hash is emptied and the count
    // restarts at 1 for the text about to be inserted.
    if (++cache.glyphTexts > glyphTextsKept) {
        for (auto &each : cache.glyphs)
            each.clear();
        cache.glyphTexts = 1;
    }
    return *known.insert(text, shaped(look, text));
}

void drawText(QPainter &painter, const PreparedItem &item, const QRectF &rect, PainterState &state,
              PageRenderer::Cache *cache) {
    const TextLook &look = *item.look;
    if (!item.text.isEmpty()) {
        if (state.font != &look) {
            painter.setFont(look.font);
            state.font = &look;
        }
        useTextColour(painter, look.color, state);
        const QRectF inner = rect.adjusted(
            ReportUnits::fromMm(ReportUnits::textPadXMm), ReportUnits::fromMm(ReportUnits::textPadYMm),
            -ReportUnits::fromMm(ReportUnits::textPadXMm), -ReportUnits::fromMm(ReportUnits::textPadYMm));
        // A non-negative lineWidth marks single-line text of measured width; a negative one falls
        // back to QPainter's layout below.
        if (item.lineWidth >= 0) {
            // One line of known width: placed directly, which is much cheaper than laying it out.
            double x = inner.left();
            // Example: with inner spanning 0..100, lineWidth 40 and AlignHCenter, x = 0 + 60/2 =
            // 30.
            if (look.alignment & Qt::AlignRight)
                x = inner.right() - item.lineWidth;
            else if (look.alignment & Qt::AlignHCenter)
                x = inner.left() + (inner.width() - item.lineWidth) / 2;
            double y = inner.top();
            if (look.alignment & Qt::AlignBottom)
                y = inner.bottom() - look.lineHeight;
            else if (look.alignment & Qt::AlignVCenter)
                y = inner.top() + (inner.height() - look.lineHeight) / 2;
            // y is the top of the line box; adding the ascent gives the baseline.
            const QPointF baseline(x, y + look.ascent);
            if (!cache) {
                painter.drawText(baseline, item.text);
            } else {
                for (const QGlyphRun &run : glyphsOf(look, item.text, *cache))
                    painter.drawGlyphRun(baseline, run);
            }
        } else {
            const int flags = int(look.alignment) | (look.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
            painter.drawText(inner, flags, item.text);
        }
    }
    // The frame is drawn after the text, and also for empty text.
    drawFrame(painter, look, rect, state);
}

QImage decoded(const PreparedItem &item, double deviceDpi) {
    QImage image = item.image.isNull() ? QImage::fromData(item.imageData) : item.image;
    // Capped at maxPictureDpi. Example: a rect 50.8 mm wide at 300 dpi wants 600 px; a 1000 px
    // image (over 900) is scaled down to fit, while an 800 px image is kept as it is.
    const double dpi = std::min(deviceDpi, PageRenderer::maxPictureDpi);
    const QSize wanted(int(std::ceil(item.rectMm.width() / 25.4 * dpi)),
                       int(std::ceil(item.rectMm.height() / 25.4 * dpi)));
    if (image.width() > wanted.width() * 1.5 && !wanted.isEmpty())
        image = image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void drawImage(QPainter &painter, const PreparedItem &item, const QRectF &rect, double deviceDpi,
               PageRenderer::Cache *cache) {
    QImage image;
    // Keyed by the data buffer's address, so items sharing one buffer are decoded once, at the
    // size worked out for the first of them.
    if (cache && !item.imageData.isEmpty()) {
        auto found = cache->pictures.constFind(item.imageData.constData());
        image = found != cache->pictures.constEnd()
                    ? *found
                    : cache->pictures.insert(item.imageData.constData(), decoded(item, deviceDpi)).value();
    } else {
        image = decoded(item, deviceDpi);
    }
    // Data that cannot be decoded draws nothing.
    if (!image.isNull())
        painter.drawImage(rect, image);
}

void drawPicture(QPainter &painter, const PreparedItem &item, const QRectF &rect) {
    // save and restore keep the clip and transform from reaching later items.
    painter.save();
    painter.setClipRect(rect);
    painter.translate(rect.topLeft());
    // Playing a picture back scales it by the device's resolution over 96 dpi; that is undone
    // here, so the picture's units stay 1/96 inch of the page on every device.
    const QPaintDevice *device = painter.device();
    const double scale = ReportUnits::dotsPerInch / pictureUnitsPerInch;
    // The net factor is dotsPerInch over the device's logical dpi; playback then multiplies by
    // logical dpi over 96, which leaves dotsPerInch/96 report dots per picture unit.
    painter.scale(scale * pictureUnitsPerInch / device->logicalDpiX(),
                  scale * pictureUnitsPerInch / device->logicalDpiY());
    painter.drawPicture(0, 0, *item.picture);
    painter.restore();
}

} // namespace

namespace PageRenderer {

void paint(QPainter &painter, const PreparedPage &page, double deviceDpi, Cache *cache) {
    painter.save();
    // Items are in report dots; this maps them to device pixels. Example: a deviceDpi twice
    // dotsPerInch gives scale 2.
    const double scale = deviceDpi / ReportUnits::dotsPerInch;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each page starts with font and pen unknown.
    PainterState state;
    for (const PreparedItem &item : page.items) {
        const QRectF rect = ReportUnits::fromMm(item.rectMm);
        switch (item.kind) {
        case PreparedItem::Kind::Fill:
            drawFill(painter, item, rect);
            state = PainterState();
            break;
        case PreparedItem::Kind::Text:
            drawText(painter, item, rect, state, cache);
            break;
        case PreparedItem::Kind::Image:
            drawImage(painter, item, rect, deviceDpi, cache);
            break;
        case PreparedItem::Kind::Picture:
            drawPicture(painter, item, rect);
            state = PainterState();
            break;
        }
    }
    painter.restore();
}

QImage toImage(const PreparedReport &report, int pageIndex, double dpi) {
    // Example: 210 mm at 96 dpi is 210/25.4*96 ≈ 793.7, rounded to 794 px.
    const QSize size(int(std::lround(report.pageWidthMm / 25.4 * dpi)),
                     int(std::lround(report.pageHeightMm / 25.4 * dpi)));
    QImage image(size, QImage::Format_RGB32);
    // Dots per metre, for example 96/0.0254 ≈ 3779.5, rounded to 3780.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // The page paints only its items, so the background must be filled first; RGB32 has no alpha.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // No cache is passed, so texts are drawn with drawText and images are decoded for each item.
    paint(painter, report.pages.at(pageIndex), dpi);
    return image;
}

} // namespace PageRenderer
