#pragma once

#include <QDateTime>
#include <QString>

// One marked result as the chart draws it: a point at its measurement time and value.
struct ChartPoint {
    QDateTime measured;
    double value = 0.0;
    QString comment;

    // Position on the time axis: milliseconds since the epoch, the unit of the date-time axis.
    double x() const { return double(measured.toMSecsSinceEpoch()); }

    // Results measured at noon or later are drawn in the afternoon colour.
    bool isAfternoon() const { return measured.time() >= QTime(12, 0); }
};
