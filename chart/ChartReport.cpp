#include "ChartReport.h"

#include "KxError.h"
#include "PageRenderer.h"
#include "ReportEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <cmath>

namespace {
// Picture objects are drawn in 1/96 inch.
constexpr double PictureUnitsPerMm = 96.0 / 25.4;

QString pageFileName(const QString &fileName, int page)
{
    if (page == 0)
        return fileName;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.dir().filePath(QStringLiteral("%1_%2%3").arg(info.completeBaseName()).arg(page + 1).arg(suffix));
}

void writeJpeg(const QImage &image, const QString &fileName)
{
    QSaveFile file(fileName);
    QString error;
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
    } else {
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(ChartReport::jpegQuality);
        if (!writer.write(image)) {
            error = writer.errorString();
            file.cancelWriting();
        } else if (!file.commit()) {
            error = file.errorString();
        }
    }
    if (!error.isEmpty())
        throw KxError(QStringLiteral("Cannot write the picture file \"%1\": %2").arg(fileName, error));
}
} // namespace

PreparedReport ChartReport::prepare(const QString &templateFile, const DrawChart &drawChart,
                                    const MemoryDataset::Record &chartedObject)
{
    ReportEngine engine;
    engine.loadFromFile(templateFile);
    MemoryDataset objects(QString::fromLatin1(objectDatasetName));
    if (!chartedObject.isEmpty())
        objects.setRecords({chartedObject});
    engine.setDataset(&objects);
    engine.setBeforePrintPicture([&drawChart](const ReportObject &object, QPicture &picture) {
        if (object.name != QLatin1String(pictureObjectName))
            return;
        const QSize size(int(std::lround(object.rectMm.width() * PictureUnitsPerMm)),
                         int(std::lround(object.rectMm.height() * PictureUnitsPerMm)));
        picture = drawChart(size);
    });
    return engine.prepare();
}

void ChartReport::saveJpeg(const PreparedReport &report, const QString &fileName)
{
    for (int page = 0; page < report.pageCount(); ++page)
        writeJpeg(PageRenderer::toImage(report, page, jpegDpi), pageFileName(fileName, page));
}

void ChartReport::print(const PreparedReport &report, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setDocName(report.title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw KxError(QStringLiteral("Cannot start printing"));
    for (int page = 0; page < report.pageCount(); ++page) {
        if (page > 0)
            printer.newPage();
        PageRenderer::paint(painter, report.pages[size_t(page)], printer.resolution());
    }
    painter.end();
}
