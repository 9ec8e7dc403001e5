/*
 * Checks whether a stored window rectangle still has a grabbable title strip on one of the
 * available screen areas and, if not, moves and shrinks it into the area it overlaps most. The
 * list of areas puts the primary screen first, which is also the fallback area.
 */
#include "ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

// Enough of the title strip to grab: 100 pixels wide and 20 high.
constexpr int titleStripHeight = 30;
constexpr int grabWidth = 100;
constexpr int grabHeight = 20;

// Area as 64-bit, since the product of two large int sides could overflow int.
qint64 overlap(const QRect &a, const QRect &b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

namespace ScreenPlacement {

QRect onAvailableScreen(const QRect &stored, const QList<QRect> &availableAreas) {
    if (availableAreas.isEmpty() || stored.isEmpty())
        return stored;
    const QRect titleStrip(stored.left(), stored.top(), stored.width(), titleStripHeight);
    for (const QRect &area : availableAreas) {
        const QRect grab = titleStrip.intersected(area);
        // For example, a window at left 1800 on a single 1920-wide screen keeps a 120-pixel-wide
        // strip, enough to stay where it is.
        if (grab.width() >= grabWidth && grab.height() >= grabHeight)
            return stored;
    }
    QRect target = availableAreas.constFirst();
    qint64 best = 0;
    // Strict greater-than keeps the earlier area on ties and the first area when nothing overlaps.
    for (const QRect &area : availableAreas)
        if (overlap(stored, area) > best) {
            best = overlap(stored, area);
            target = area;
        }
    // Shrinking first keeps each clamp's lower bound at or below its upper one. For a target
    // spanning 0..1919 and a width of 800, the largest left is 1919 - 800 + 1 = 1120.
    QRect placed(stored.topLeft(), stored.size().boundedTo(target.size()));
    placed.moveLeft(std::clamp(placed.left(), target.left(), target.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), target.top(), target.bottom() - placed.height() + 1));
    return placed;
}

QRect onAvailableScreen(const QRect &stored) {
    QList<QRect> areas;
    // Primary first, then the others without it. With no screen at all the list stays empty and
    // the rectangle comes back unchanged.
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return onAvailableScreen(stored, areas);
}

} // namespace ScreenPlacement
