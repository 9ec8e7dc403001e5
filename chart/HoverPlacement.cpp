#include "HoverPlacement.h"

#include <algorithm>

QPoint hoverWindowPosition(const QPoint &pointer, const QSize &window, const QRect &screen)
{
    int left = pointer.x();
    int top = pointer.y();
    if (left + window.width() > screen.x() + screen.width())
        left = screen.x() + screen.width() - window.width();
    if (top + window.height() > screen.y() + screen.height())
        top = screen.y() + screen.height() - window.height();
    return QPoint(std::max(left, screen.x()), std::max(top, screen.y()));
}
