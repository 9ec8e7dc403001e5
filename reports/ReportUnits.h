#pragma once

#include <QRectF>

// Report pages are laid out in millimetres and drawn in report units of 1/720 inch. Fonts are
// sized in report units (10 per point), so text measures the same on every device and a line
// that fits on the prepared page fits in the preview, the printout and the PDF alike.
namespace ReportUnits {

constexpr double dotsPerInch = 720.0;
constexpr double perMm = dotsPerInch / 25.4;
constexpr double perPoint = dotsPerInch / 72.0;

// Inner gap between a text object's frame and its text.
constexpr double textPadXMm = 0.53;
constexpr double textPadYMm = 0.26;

constexpr double fromMm(double mm) {
    return mm * perMm;
}
constexpr double toMm(double units) {
    return units / perMm;
}
inline QRectF fromMm(const QRectF &r) {
    return {fromMm(r.x()), fromMm(r.y()), fromMm(r.width()), fromMm(r.height())};
}

} // namespace ReportUnits
