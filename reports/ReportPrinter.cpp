/*
 * Sends a prepared report's pages to a printer through one QPainter. It clamps the page range,
 * works out one shrink factor shared by every page from the paper and page sizes, and paints each
 * page with PageRenderer through a cache that lasts for the whole run.
 */
#include "ReportPrinter.h"

#include "KxError.h"
#include "PageRenderer.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace ReportPrinter {

void print(const PreparedReport &report, QPrinter &printer, int from, int to) {
    if (report.pages.empty())
        return;
    from = std::clamp(from, 0, report.pageCount() - 1);
    to = to < 0 ? report.pageCount() - 1 : std::clamp(to, from, report.pageCount() - 1);
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        throw KxError(QCoreApplication::translate("ReportPrinter", "The printer could not be started"));
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const double dpi = printer.resolution();
    // The factor is capped at 1 so pages are never enlarged; a 210 mm wide page on 200 mm wide
    // paper gives 200/210, about 0.952.
    const double fit = std::min({1.0, paper.width() / (report.pageWidthMm / 25.4 * dpi),
                                 paper.height() / (report.pageHeightMm / 25.4 * dpi)});
    PageRenderer::Cache cache;
    for (int page = from; page <= to; ++page) {
        if (page > from)
            printer.newPage();
        PageRenderer::paint(painter, report.pages[size_t(page)], dpi * fit, &cache);
    }
    painter.end();
}

} // namespace ReportPrinter
