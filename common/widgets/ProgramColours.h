#pragma once

#include <QColor>

// The colours the program's windows share.
namespace ProgramColours {

// The small framed windows: light blue inside a darker blue frame.
inline const QColor framedBackground(0xA2, 0xDD, 0xFF);
inline const QColor framedFrame(0x2F, 0x85, 0xB8);
// Text on the program's own light backgrounds, whatever the desktop theme's text colour.
inline const QColor textOnLight(0x00, 0x00, 0x00);
// The light blue at the top of the main window's band and the chart's button bar.
inline const QColor bandTop(0xCC, 0xE7, 0xF8);

} // namespace ProgramColours
