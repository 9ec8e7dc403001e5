#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the hover window goes: its top left corner at the mouse pointer, kept on the pointer's
// screen. The window never lies under the pointer itself: it would take the pointer from the
// chart, which counts as leaving the point and closes the window at once. So it starts one
// pixel right of and below the pointer, and where it would reach past the screen's right (or
// bottom) edge it goes to the left of (or above) the pointer instead.
QPoint hoverWindowPosition(const QPoint &pointer, const QSize &window, const QRect &screen);
