#pragma once

#include "PreparedReport.h"

#include <QString>

// Writes prepared pages as JPEG pictures: the first page under the given name, any further
// page beside it with its number added ("chart.jpg", "chart.2.jpg", ...).
namespace JpegReportWriter {

constexpr double defaultDpi = 150;
constexpr int defaultQuality = 90;

// Writes through a temporary beside each file; throws KxError with the reason on failure.
void writeFile(const PreparedReport &report, const QString &fileName, double dpi = defaultDpi,
               int quality = defaultQuality);

} // namespace JpegReportWriter
