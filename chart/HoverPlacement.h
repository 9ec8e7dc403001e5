#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the hover window goes: below and to the right of the mouse pointer, kept on the
// pointer's screen. The window must never come under the pointer while it rests on or moves
// within the hovered point: it would take the pointer from the chart, which counts as leaving the
// point, closes the window, and shows it again at the next move (flicker). So it keeps a gap
// wider than a point's marker on every side of the pointer, and where it would reach past the
// screen's right (or bottom) edge it goes to the left of (or above) the pointer instead.
constexpr int hoverGap = 12;

QPoint hoverWindowPosition(const QPoint &pointer, const QSize &window, const QRect &screen);
