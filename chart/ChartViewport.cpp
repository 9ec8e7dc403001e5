/*
 * Holds the chart's visible time and value ranges and applies every view change to them, reusing
 * the AxisRange setters that can refuse a bound. Only the value range is held between 0 and 2000,
 * through clampValues after zooms, wheel turns and taken-over ranges, and through their own checks
 * in the two value arrows. The two static helpers turn a span and a pixel size into the value
 * label step and the time label count.
 */
#include "ChartViewport.h"

#include "ChartPointList.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Percentages handed to AxisRange::zoomByPercent, one for each zoom direction.
constexpr double ZoomInPercent = 110.0;
constexpr double ZoomOutPercent = 90.0;
// Each arrow press or wheel notch moves a tenth of the visible span.
constexpr double StepsPerSpan = 10.0;
// Value labels closer than this many pixels count as crowded.
constexpr double SmallestLabelGapPixels = 24.0;
constexpr double PixelsPerTimeLabel = 130.0;
constexpr int MostTimeLabels = 16;
} // namespace

void ChartViewport::rescale(const ChartPointList &points, const QDateTime &lastDayWhenEmpty) {
    // Value axis: start from the data's own range, then pin it to 0..2000. When every value
    // is 2000 or more the minimum must come down first, or the maximum would be refused.
    const auto smallest = points.smallestValue();
    if (smallest)
        value_ = AxisRange(*smallest, *points.largestValue());
    if (smallest && *smallest >= HighestValue)
        value_.setMinimum(LowestValue);
    // Setting the maximum before the minimum also covers data lying entirely below zero: -50..-10
    // becomes -50..2000, then 0..2000.
    value_.setMaximum(HighestValue);
    value_.setMinimum(LowestValue);

    // Time axis: its maximum follows the data, the minimum lies 15 days before it.
    double latest = 0.0;
    if (const auto last = points.latestX()) {
        latest = *last;
        // With points the window ends at the latest point; a point more than 15 days older than it
        // falls outside the first view.
        time_ = AxisRange(*points.earliestX(), latest);
    } else {
        // With no points the window ends at the start of the day after the given date, so the
        // whole of that day is in view.
        latest = double(lastDayWhenEmpty.date().addDays(1).startOfDay().toMSecsSinceEpoch());
        time_ = AxisRange(latest, latest);
    }
    // The minimum is always set to 15 days (1,296,000,000 ms) before the maximum, whatever the
    // earliest point is.
    time_.setMinimum(latest - TimeWindowMs);
}

void ChartViewport::zoomIn() {
    time_.zoomByPercent(ZoomInPercent);
    value_.zoomByPercent(ZoomInPercent);
    clampValues();
}

void ChartViewport::zoomOut() {
    time_.zoomByPercent(ZoomOutPercent);
    value_.zoomByPercent(ZoomOutPercent);
    clampValues();
}

void ChartViewport::showLaterTimes() {
    // With a 15-day span each press moves 1.5 days; raising the minimum first stays valid because
    // the step is only a tenth of the span.
    const double step = time_.span() / StepsPerSpan;
    time_.setMinimum(time_.minimum() + step);
    time_.setMaximum(time_.maximum() + step);
}

void ChartViewport::showEarlierTimes() {
    const double step = time_.span() / StepsPerSpan;
    time_.setMinimum(time_.minimum() - step);
    time_.setMaximum(time_.maximum() - step);
}

void ChartViewport::showLowerValues() {
    const double step = value_.span() / StepsPerSpan;
    // Near zero the range is stretched, not shifted: 20..520 has a step of 50, 20 - 50 falls below
    // 0, so the view becomes 0..520.
    if (value_.minimum() - step < LowestValue) {
        value_.setMinimum(LowestValue);
        return;
    }
    // Lowering the maximum before the minimum keeps the minimum below the maximum at every step.
    value_.setMaximum(value_.maximum() - step);
    value_.setMinimum(value_.minimum() - step);
}

void ChartViewport::showHigherValues() {
    const double step = value_.span() / StepsPerSpan;
    // Near 2000 the top is pinned instead: 1500..1980 has a step of 48, 1980 + 48 is over 2000, so
    // the view becomes 1500..2000.
    if (value_.maximum() + step > HighestValue) {
        value_.setMaximum(HighestValue);
        return;
    }
    value_.setMaximum(value_.maximum() + step);
    value_.setMinimum(value_.minimum() + step);
}

void ChartViewport::scrollValues(double notches) {
    // Over the full 0..2000 span one notch moves 200, and clampValues then cuts back any part
    // beyond 0 or 2000.
    value_.shift(notches * value_.span() / StepsPerSpan);
    clampValues();
}

void ChartViewport::takeOver(const AxisRange &time, const AxisRange &value) {
    time_ = time;
    value_ = value;
    clampValues();
}

void ChartViewport::clampValues() {
    // Lowering the maximum is refused when the minimum already lies above 2000, so the whole
    // allowed range is shown instead.
    if (value_.maximum() > HighestValue && !value_.setMaximum(HighestValue))
        value_ = AxisRange(LowestValue, HighestValue); // the whole range lay above 2000
    if (value_.minimum() < LowestValue && !value_.setMinimum(LowestValue))
        value_ = AxisRange(LowestValue, HighestValue); // the whole range lay below 0
}

// Picks the first step in the list whose labels land at least 24 px apart: for span 2000 over 400
// px, 50 gives 10 px, 100 gives 20 px and 200 gives 40 px, so 200 is returned.
double ChartViewport::valueLabelStep(double span, double pixels) {
    static constexpr std::array<double, 8> steps{50, 100, 200, 250, 500, 1000, 2000, 5000};
    for (const double step : steps) {
        // A zero or negative span or height returns the smallest step at once, which also keeps
        // the division safe.
        if (pixels <= 0.0 || span <= 0.0 || pixels * step / span >= SmallestLabelGapPixels)
            return step;
    }
    // Reached only when even 5000 would crowd the labels.
    return steps.back();
}

int ChartViewport::timeLabelCount(double span, double pixels) {
    // Counts the gaps that fit at 130 px each, from 1 to 15, so the axis gets between 2 and 16
    // labels.
    const int fitting = std::clamp(int(pixels / PixelsPerTimeLabel), 1, MostTimeLabels - 1);
    const double days = span / DayMs;
    const int wholeDays = int(std::lround(days));
    // Spans under half a day, or not a whole number of days, get evenly spread labels without
    // alignment to days.
    if (wholeDays < 1 || std::abs(days - wholeDays) > 1e-6)
        return fitting + 1;
    // Looks for the largest gap count that divides the days: 15 days over 800 px fits 6 gaps, 6
    // does not divide 15 but 5 does, giving 6 labels 3 days apart.
    for (int gaps = fitting; gaps > 1; --gaps) {
        if (wholeDays % gaps == 0)
            return gaps + 1;
    }
    // No divisor above 1 fits (15 days over 300 px fits only 2 gaps), so the labels are spread
    // evenly instead.
    return fitting + 1;
}
