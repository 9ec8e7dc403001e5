#pragma once

#include "ChartPoint.h"

#include <QList>
#include <optional>

// The chart's points, always in ascending time whatever order they are added in.
// Points with equal times keep the order in which they came.
class ChartPointList {
public:
    void clear() { points_.clear(); }

    // Inserts the point at its place in time and returns the index it got.
    int add(const ChartPoint &point);

    const QList<ChartPoint> &points() const { return points_; }
    bool isEmpty() const { return points_.isEmpty(); }
    int size() const { return int(points_.size()); }

    std::optional<double> smallestValue() const;
    std::optional<double> largestValue() const;
    std::optional<double> earliestX() const;
    std::optional<double> latestX() const;

    // The first point drawn at (x, y), as the chart reports a hovered marker; nullptr when none.
    const ChartPoint *find(double x, double y) const;

private:
    QList<ChartPoint> points_;
};
