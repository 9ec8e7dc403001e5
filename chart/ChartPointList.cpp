/*
 * Keeps the chart's points sorted by measurement time by inserting each one at its upper bound.
 * The earliest and latest x are therefore the first and last points, while the value extremes need
 * a full scan. Every query returns nullopt on an empty list.
 */
#include "ChartPointList.h"

#include <algorithm>
#include <cmath>

int ChartPointList::add(const ChartPoint &point) {
    // upper_bound puts a new point after all points with the same time: adding 10:00 to 09:00,
    // 10:00, 11:00 gives index 2.
    const auto place =
        std::upper_bound(points_.begin(), points_.end(), point,
                         [](const ChartPoint &a, const ChartPoint &b) { return a.measured < b.measured; });
    const int index = int(place - points_.begin());
    points_.insert(index, point);
    return index;
}

std::optional<double> ChartPointList::smallestValue() const {
    if (points_.isEmpty())
        return std::nullopt;
    return std::min_element(points_.begin(), points_.end(),
                            [](const ChartPoint &a, const ChartPoint &b) { return a.value < b.value; })
        ->value;
}

std::optional<double> ChartPointList::largestValue() const {
    if (points_.isEmpty())
        return std::nullopt;
    return std::max_element(points_.begin(), points_.end(),
                            [](const ChartPoint &a, const ChartPoint &b) { return a.value < b.value; })
        ->value;
}

std::optional<double> ChartPointList::earliestX() const {
    if (points_.isEmpty())
        return std::nullopt;
    return points_.first().x();
}

std::optional<double> ChartPointList::latestX() const {
    if (points_.isEmpty())
        return std::nullopt;
    return points_.last().x();
}

const ChartPoint *ChartPointList::find(double x, double y) const {
    // The chart hands back the coordinates it was given; the value went through a float column
    // and a double, so compare it with a tolerance far below any visible difference.
    for (const ChartPoint &point : points_) {
        // The tolerance grows with |y| above 1, so for y = 2000 a difference of up to 2e-6 still
        // matches.
        if (point.x() == x && std::abs(point.value - y) <= 1e-9 * std::max(1.0, std::abs(y)))
            return &point;
    }
    return nullptr;
}
