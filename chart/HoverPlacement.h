#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the hover window goes: its top left corner at the mouse pointer, moved back left or up
// just enough to keep the whole window on the pointer's screen.
QPoint hoverWindowPosition(const QPoint &pointer, const QSize &window, const QRect &screen);
