#pragma once

#include <QString>

// The program's icon for desktops: the maker's mark as PNG in every hicolor size from 16 to 256
// pixels and as a scalable SVG, under <desktop folder>/icons/hicolor/, named after the desktop
// entry.
class DesktopIconArt {
public:
    static void writeAll(const QString &desktopDir, const QString &iconName);
};
