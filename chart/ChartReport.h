#pragma once

#include "DisplayConventions.h"
#include "MemoryDataset.h"
#include "PreparedReport.h"

#include <QPicture>
#include <QSize>
#include <QString>
#include <functional>

class QPageLayout;
class QPrinter;

// The chart on its report template: the template's picture object "PictureChart" receives the
// chart drawn at the object's size, and the dataset "frxDBObiekty" holds the charted object.
// The prepared pages are printed or saved as JPEG, PNG or SVG pictures.
class ChartReport {
public:
    enum class PictureFormat { Jpeg, Png, Svg };

    static constexpr const char *templateFileName = "KorvQZVchart.fr3";
    static constexpr const char *pictureObjectName = "PictureChart";
    static constexpr const char *objectDatasetName = "frxDBObiekty";
    static constexpr double jpegDpi = 150.0;
    static constexpr int jpegQuality = 90;

    // Draws the chart into a picture of the given size in 1/96 inch.
    using DrawChart = std::function<QPicture(const QSize &size)>;

    // Loads the template and lays the report out, the print date in the given conventions;
    // throws KxError when the template cannot be read or is not valid.
    static PreparedReport prepare(const QString &templateFile, const DrawChart &drawChart,
                                  const MemoryDataset::Record &chartedObject,
                                  const DisplayConventions &conventions = DisplayConventions());

    // Every page as a picture: the first under the given name, any further one with its page
    // number added ("chart_2.jpg"). JPEG and PNG at jpegDpi; SVG keeps the chart as vectors. An
    // existing file is replaced; throws KxError on failure, leaving no partial file.
    static void savePicture(const PreparedReport &report, const QString &fileName, PictureFormat format);

    // The paper the report's pages are made for, turned as they are.
    static QPageLayout pageLayout(const PreparedReport &report);
    // Prints every page on a printer set up by the caller (see pageLayout).
    static void print(const PreparedReport &report, QPrinter &printer);
};
