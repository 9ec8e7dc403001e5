#pragma once

#include <QList>
#include <QRect>

// Where a stored window placement opens on the screens there are now. A placement saved on a
// wider or a second screen that is gone would open out of sight.
namespace ScreenPlacement {

// The stored rectangle as it is when its title strip is on an available screen area (enough of
// it to grab with the mouse); otherwise moved into the area it overlaps most (the first area when
// it overlaps none), and shrunk to that area when larger. The first area is the primary screen's.
QRect onAvailableScreen(const QRect &stored, const QList<QRect> &availableAreas);
// The same over the screens of the running application.
QRect onAvailableScreen(const QRect &stored);

} // namespace ScreenPlacement
