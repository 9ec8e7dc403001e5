#pragma once

#include <QDateTime>
#include <QString>

// One marked result as the chart draws it: a point at its measurement time and value.
struct ChartPoint {
    QDateTime measured; // where it is drawn
    double value = 0.0;
    QString comment;
    // The device's reading as sent (its fields, in UTC), for what the user reads and for finding
    // the result again; it differs from `measured` only inside a daylight-saving gap.
    QDateTime wallClock;

    QDateTime reading() const { return wallClock.isValid() ? wallClock : measured; }

    // Position on the time axis: milliseconds since the epoch, the unit of the date-time axis.
    double x() const { return double(measured.toMSecsSinceEpoch()); }

    // Results measured at noon or later are drawn in the afternoon colour.
    bool isAfternoon() const { return measured.time() >= QTime(12, 0); }
};
