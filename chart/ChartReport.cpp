/*
 * Fills a report template with one object's record and a chart drawn at the size of the template's
 * picture object. It then turns the prepared pages into picture files or printed pages. All
 * drawing goes through PageRenderer::paint on targets that report 96 dpi. Raster files get their
 * real resolution only after painting, SVG uses 1/96-inch units, and printing replays a QPicture
 * of each page.
 */
#include "ChartReport.h"

#include "KxError.h"
#include "PageRenderer.h"
#include "ReportEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

namespace {
// Picture objects are drawn in 1/96 inch.
constexpr double PictureDpi = 96.0;
// This is about 3.78 units per millimetre, so a 100 mm wide object becomes 378 units.
constexpr double PictureUnitsPerMm = PictureDpi / 25.4;

int dotsPerMeter(double dpi) {
    // Images store resolution per metre: 96 dpi gives 96 / 0.0254 ≈ 3780.
    return int(std::lround(dpi / 0.0254));
}

// A vector picture replays scaled by its target's resolution over 96 dpi, and the page renderer
// scales the chart's picture to the page's resolution as well. Pages are therefore drawn on
// targets that report 96 dpi, where the replay adds nothing: a picture of the page for the
// printer, an image that takes its real resolution only once drawn.
QPicture pagePicture(const PreparedPage &page) {
    QPicture picture;
    QPainter painter(&picture);
    PageRenderer::paint(painter, page, PictureDpi);
    painter.end();
    return picture;
}

QImage pageImage(const PreparedReport &report, int page, double dpi) {
    // The pixel size follows the page at the requested dpi; for example, 210 mm at 300 dpi gives
    // 2480 pixels.
    const QSize size(int(std::lround(report.pageWidthMm / 25.4 * dpi)),
                     int(std::lround(report.pageHeightMm / 25.4 * dpi)));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeter(PictureDpi));
    image.setDotsPerMeterY(dotsPerMeter(PictureDpi));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PageRenderer::paint(painter, report.pages[size_t(page)], dpi);
    painter.end();
    // The real dpi is stored only now, after painting at 96, so that the saved file carries it.
    image.setDotsPerMeterX(dotsPerMeter(dpi));
    image.setDotsPerMeterY(dotsPerMeter(dpi));
    return image;
}

QString pageFileName(const QString &fileName, int page) {
    // The first page keeps the given name. Later pages get their number before the suffix, so
    // chart.png becomes chart_2.png for the second page, in the same folder.
    if (page == 0)
        return fileName;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.dir().filePath(
        QStringLiteral("%1_%2%3").arg(info.completeBaseName()).arg(page + 1).arg(suffix));
}

// Writes one page through QSaveFile; `write` returns an error text, empty on success.
void writePage(const QString &fileName, const std::function<QString(QIODevice &file)> &write) {
    QSaveFile file(fileName);
    QString error;
    // An open, writer or commit error is reported once; after a writer error the write is
    // cancelled, so the target file is not replaced.
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
    } else if (error = write(file); !error.isEmpty()) {
        file.cancelWriting();
    } else if (!file.commit()) {
        error = file.errorString();
    }
    if (!error.isEmpty())
        throw KxError(QStringLiteral("Cannot write the picture file \"%1\": %2").arg(fileName, error));
}

QString writeImage(const QImage &image, QIODevice &file, const char *format) {
    QImageWriter writer(&file, format);
    if (qstrcmp(format, "jpeg") == 0)
        writer.setQuality(ChartReport::jpegQuality);
    return writer.write(image) ? QString() : writer.errorString();
}

QString writeSvg(const PreparedReport &report, int page, QIODevice &file) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setResolution(int(PictureDpi));
    // Size and view box are the page in 1/96-inch units, matching the 96 dpi resolution, and the
    // page is filled white under the drawing.
    const QSize size(int(std::lround(report.pageWidthMm * PictureUnitsPerMm)),
                     int(std::lround(report.pageHeightMm * PictureUnitsPerMm)));
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(report.title);
    QPainter painter;
    if (!painter.begin(&svg))
        return QStringLiteral("the drawing cannot be started");
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    PageRenderer::paint(painter, report.pages[size_t(page)], PictureDpi);
    painter.end();
    return QString();
}
} // namespace

PreparedReport ChartReport::prepare(const QString &templateFile, const DrawChart &drawChart,
                                    const MemoryDataset::Record &chartedObject,
                                    const DisplayConventions &conventions) {
    ReportEngine engine;
    engine.loadFromFile(templateFile);
    engine.setDisplayConventions(conventions);
    MemoryDataset objects(QString::fromLatin1(objectDatasetName));
    if (!chartedObject.isEmpty())
        objects.setRecords({chartedObject});
    engine.setDataset(&objects);
    // Runs for each picture object while the engine prepares the report. Only the one named
    // pictureObjectName gets the chart, which is drawn at the object's size in 1/96-inch units.
    engine.setBeforePrintPicture([&drawChart](const ReportObject &object, QPicture &picture) {
        if (object.name != QLatin1String(pictureObjectName))
            return;
        const QSize size(int(std::lround(object.rectMm.width() * PictureUnitsPerMm)),
                         int(std::lround(object.rectMm.height() * PictureUnitsPerMm)));
        picture = drawChart(size);
    });
    return engine.prepare();
}

void ChartReport::savePicture(const PreparedReport &report, const QString &fileName, PictureFormat format) {
    for (int page = 0; page < report.pageCount(); ++page) {
        writePage(pageFileName(fileName, page), [&](QIODevice &file) {
            switch (format) {
            case PictureFormat::Jpeg:
                return writeImage(pageImage(report, page, jpegDpi), file, "jpeg");
            case PictureFormat::Png:
                // PNG pages are rendered at the same jpegDpi as JPEG pages; SVG leaves the switch
                // and goes to the vector writer.
                return writeImage(pageImage(report, page, jpegDpi), file, "png");
            case PictureFormat::Svg:
                break;
            }
            return writeSvg(report, page, file);
        });
    }
}

QPageLayout ChartReport::pageLayout(const PreparedReport &report) {
    // QPageSize takes portrait dimensions and the orientation turns them, so a 297 × 210 mm report
    // becomes a 210 × 297 size set to landscape, with no margins.
    const bool landscape = report.pageWidthMm > report.pageHeightMm;
    const QSizeF portrait = landscape ? QSizeF(report.pageHeightMm, report.pageWidthMm)
                                      : QSizeF(report.pageWidthMm, report.pageHeightMm);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void ChartReport::print(const PreparedReport &report, QPrinter &printer) {
    // Full-page mode puts the origin at the paper's corner, so each page picture is drawn at 0,0;
    // a new page is started before every page except the first.
    printer.setFullPage(true);
    printer.setDocName(report.title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw KxError(QStringLiteral("Cannot start printing"));
    for (int page = 0; page < report.pageCount(); ++page) {
        if (page > 0)
            printer.newPage();
        painter.drawPicture(0, 0, pagePicture(report.pages[size_t(page)]));
    }
    painter.end();
}
