#pragma once

#include <QColor>

// The maker's colours, shared by every picture so that banners, icons and logos match the
// program's light-blue dialogs (background A2DDFF, frame 2F85B8).
namespace ArtPalette {
inline const QColor brandBlue{0x2F, 0x85, 0xB8};
inline const QColor brandNavy{0x17, 0x3F, 0x5F};
inline const QColor brandGreen{0x3B, 0xA5, 0x5C};
inline const QColor bannerTop{0xE4, 0xF3, 0xFD};
inline const QColor bannerBottom{0xC3, 0xE4, 0xF8};
inline const QColor silhouetteBlue{0x1F, 0x6F, 0xB5};
inline const QColor silhouetteGrey{0x9A, 0xA3, 0xAB};
inline const QColor textDark{0x1E, 0x2B, 0x37};
} // namespace ArtPalette
