#pragma once

#include "PreparedReport.h"

#include <QSize>
#include <functional>

class QPainter;
class ReportEngine;

// The chart printout: the chart template with the chart drawn, as a vector picture, into its
// picture object "PictureChart".
namespace ChartPrintout {

constexpr const char *templateFile = "KorvQZVchart.fr3";
constexpr const char *pictureObject = "PictureChart";

// Draws the chart with the painter's origin at the picture's top left, in 1/96 inch; `size` is
// the picture object's size in those units, rounded to whole units.
using DrawChart = std::function<void(QPainter &painter, const QSize &size)>;

// Loads the chart template from the program folder into the engine (replacing whatever was
// loaded; KxError when it cannot be read) and prepares it with the chart drawn in.
PreparedReport prepare(ReportEngine &engine, const QString &programPath, const DrawChart &draw);

} // namespace ChartPrintout
