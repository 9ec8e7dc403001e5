#include "PageRenderer.h"

#include "ReportUnits.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace {

// QPicture contents are drawn in 1/96 inch from the object's top left.
constexpr double pictureUnitsPerInch = 96.0;

void drawFill(QPainter &painter, const PreparedItem &item, const QRectF &rect)
{
    if (item.fill.kind == BandFill::Kind::Solid) {
        painter.fillRect(rect, item.fill.top);
    } else if (item.fill.kind == BandFill::Kind::VerticalGradient) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, item.fill.top);
        gradient.setColorAt(1, item.fill.bottom);
        painter.fillRect(rect, gradient);
    }
}

void drawFrame(QPainter &painter, const TextLook &look, const QRectF &rect)
{
    if (!look.frameSides)
        return;
    QPen pen(look.frameColor, ReportUnits::fromMm(look.frameWidthMm));
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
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

void drawText(QPainter &painter, const PreparedItem &item, const QRectF &rect)
{
    const TextLook &look = *item.look;
    if (!item.text.isEmpty()) {
        if (painter.font() != look.font)
            painter.setFont(look.font);
        painter.setPen(look.color);
        const QRectF inner = rect.adjusted(ReportUnits::fromMm(ReportUnits::textPadXMm), ReportUnits::fromMm(ReportUnits::textPadYMm),
                                           -ReportUnits::fromMm(ReportUnits::textPadXMm), -ReportUnits::fromMm(ReportUnits::textPadYMm));
        const int flags = int(look.alignment) | (look.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
        painter.drawText(inner, flags, item.text);
    }
    drawFrame(painter, look, rect);
}

void drawImage(QPainter &painter, const PreparedItem &item, const QRectF &rect, double deviceDpi)
{
    QImage image = item.image.isNull() ? QImage::fromData(item.imageData) : item.image;
    if (image.isNull())
        return;
    const double dpi = std::min(deviceDpi, PageRenderer::maxPictureDpi);
    const QSize wanted(int(std::ceil(item.rectMm.width() / 25.4 * dpi)),
                       int(std::ceil(item.rectMm.height() / 25.4 * dpi)));
    if (image.width() > wanted.width() * 1.5 && !wanted.isEmpty())
        image = image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(rect, image);
}

void drawPicture(QPainter &painter, const PreparedItem &item, const QRectF &rect)
{
    painter.save();
    painter.setClipRect(rect);
    painter.translate(rect.topLeft());
    const double scale = ReportUnits::dotsPerInch / pictureUnitsPerInch;
    painter.scale(scale, scale);
    painter.drawPicture(0, 0, item.picture);
    painter.restore();
}

} // namespace

namespace PageRenderer {

void paint(QPainter &painter, const PreparedPage &page, double deviceDpi)
{
    painter.save();
    const double scale = deviceDpi / ReportUnits::dotsPerInch;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PreparedItem &item : page.items) {
        const QRectF rect = ReportUnits::fromMm(item.rectMm);
        switch (item.kind) {
        case PreparedItem::Kind::Fill:
            drawFill(painter, item, rect);
            break;
        case PreparedItem::Kind::Text:
            drawText(painter, item, rect);
            break;
        case PreparedItem::Kind::Image:
            drawImage(painter, item, rect, deviceDpi);
            break;
        case PreparedItem::Kind::Picture:
            drawPicture(painter, item, rect);
            break;
        }
    }
    painter.restore();
}

QImage toImage(const PreparedReport &report, int pageIndex, double dpi)
{
    const QSize size(int(std::lround(report.pageWidthMm / 25.4 * dpi)),
                     int(std::lround(report.pageHeightMm / 25.4 * dpi)));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, report.pages.at(pageIndex), dpi);
    return image;
}

} // namespace PageRenderer
