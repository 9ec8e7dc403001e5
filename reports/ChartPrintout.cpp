/*
 * Loads the chart template and prepares it with a picture callback that draws the chart into the
 * picture object named by pictureObject. The callback captures `draw` by reference, so it is
 * cleared afterwards, after success or an exception.
 */
#include "ChartPrintout.h"

#include "ReportEngine.h"

#include <QDir>
#include <QPainter>
#include <cmath>

namespace ChartPrintout {

PreparedReport prepare(ReportEngine &engine, const QString &programPath, const DrawChart &draw)
{
    engine.loadFromFile(QDir(programPath).filePath(QString::fromLatin1(templateFile)));
    engine.setBeforePrintPicture([&draw](const ReportObject &object, QPicture &picture) {
        if (object.name != QLatin1String(pictureObject))
            return;
        // Millimetres to 1/96 inch: a 100 mm wide object gives 100 / 25.4 * 96 ≈ 377.95, rounded
        // to 378.
        const QSize size(int(std::lround(object.rectMm.width() / 25.4 * 96)),
                         int(std::lround(object.rectMm.height() / 25.4 * 96)));
        picture.setBoundingRect(QRect(QPoint(0, 0), size));
        QPainter painter(&picture);
        draw(painter, size);
    });
    PreparedReport report;
    try {
        report = engine.prepare();
    } catch (...) {
        engine.setBeforePrintPicture({});
        throw;
    }
    engine.setBeforePrintPicture({});
    return report;
}

} // namespace ChartPrintout
