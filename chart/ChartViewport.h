#pragma once

#include "AxisRange.h"

class ChartPointList;
class QDateTime;

// What the chart shows: the visible time range (milliseconds since the epoch) and value range,
// and every way the user changes them. The value axis is kept within 0 to 2000 after every
// zoom and pan; the time axis can go anywhere.
class ChartViewport {
public:
    static constexpr double LowestValue = 0.0;
    static constexpr double HighestValue = 2000.0;
    static constexpr double DayMs = 24.0 * 60 * 60 * 1000;
    static constexpr double TimeWindowMs = 15 * DayMs;
    static constexpr double SmallestValueStep = 50.0;

    const AxisRange &time() const { return time_; }
    const AxisRange &value() const { return value_; }

    // Reset view: values 0 to 2000, time the 15 days up to the latest point
    // (up to lastDayWhenEmpty when there are no points).
    void rescale(const ChartPointList &points, const QDateTime &lastDayWhenEmpty);

    void zoomIn();
    void zoomOut();
    void showLaterTimes();   // left arrow: the curve moves left
    void showEarlierTimes(); // right arrow: the curve moves right
    void showLowerValues();  // up arrow: the curve moves up
    void showHigherValues(); // down arrow: the curve moves down

    // The mouse wheel scrolls the values a tenth of the visible span per notch; turning it away
    // from the user brings higher values into view.
    void scrollValues(double notches);

    // Takes over ranges the chart set by itself (mouse zoom, panning, wheel) and clamps them.
    void takeOver(const AxisRange &time, const AxisRange &value);

    void clampValues();

    // Distance between value labels: at least 50, wider when labels would crowd the height.
    static double valueLabelStep(double span, double pixels);
    // Number of time labels for the width: spans of whole days get labels on the same time of day.
    static int timeLabelCount(double span, double pixels);

private:
    AxisRange time_;
    AxisRange value_{LowestValue, HighestValue};
};
