/*
 * Places the hover window on each axis separately. It goes after the pointer plus the gap when it
 * fits on the screen, and before the pointer otherwise, clamped to the screen's start.
 */
#include "HoverPlacement.h"

#include <algorithm>

namespace {
int placeAlong(int pointer, int length, int screenStart, int screenLength) {
    const int after = pointer + hoverGap;
    if (after + length <= screenStart + screenLength)
        return after;
    // Pointer x 1900, width 200, screen 0 to 1920: after would end at 2112, past 1920, so the
    // window starts at 1900 - 12 - 200 = 1688.
    const int before = pointer - hoverGap - length;
    return std::max(before, screenStart);
}
} // namespace

QPoint hoverWindowPosition(const QPoint &pointer, const QSize &window, const QRect &screen) {
    return QPoint(placeAlong(pointer.x(), window.width(), screen.x(), screen.width()),
                  placeAlong(pointer.y(), window.height(), screen.y(), screen.height()));
}
