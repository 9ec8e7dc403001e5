/*
 * Holds one axis's ends with the minimum never above the maximum: the constructor lifts a low
 * maximum to the minimum, and the setters refuse an end that would cross.
 */
#include "AxisRange.h"

AxisRange::AxisRange(double minimum, double maximum)
    : minimum_(minimum)
    , maximum_(maximum < minimum ? minimum : maximum) {}

bool AxisRange::setMinimum(double minimum) {
    if (minimum > maximum_)
        return false;
    minimum_ = minimum;
    return true;
}

bool AxisRange::setMaximum(double maximum) {
    if (maximum < minimum_)
        return false;
    maximum_ = maximum;
    return true;
}

void AxisRange::zoomByPercent(double percent) {
    const double edge = span() * (percent - 100.0) / 100.0;
    // With a span of 100, 120 % takes 20 off each end; 150 % or more would make the ends meet or
    // cross, so nothing changes.
    if (2.0 * edge >= span())
        return;
    minimum_ += edge;
    maximum_ -= edge;
}

void AxisRange::shift(double by) {
    minimum_ += by;
    maximum_ += by;
}
