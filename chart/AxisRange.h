#pragma once

// The visible range of one chart axis. Like the chart's own axes it refuses a maximum below
// the minimum (and a minimum above the maximum), so callers must change the ends in an order
// that keeps the range the right way round.
class AxisRange {
public:
    AxisRange() = default;
    AxisRange(double minimum, double maximum);

    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    double span() const { return maximum_ - minimum_; }

    // Each returns false, changing nothing, when the new end would cross the other one.
    bool setMinimum(double minimum);
    bool setMaximum(double maximum);

    // Zoom about the centre: a percentage above 100 takes (percent - 100) % of the span off
    // each end, one below 100 adds (100 - percent) % at each end.
    void zoomByPercent(double percent);

    // Moves both ends by the same amount.
    void shift(double by);

    bool operator==(const AxisRange &other) const {
        return minimum_ == other.minimum_ && maximum_ == other.maximum_;
    }

private:
    double minimum_ = 0.0;
    double maximum_ = 0.0;
};
