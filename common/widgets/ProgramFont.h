#pragma once

#include <QFont>
#include <QString>

// The program's designed font, Tahoma, for windows and reports. Where the system lacks it, the
// free copy that comes with Wine (outside fontconfig's folders) is registered; failing that, font
// matching falls back to the system sans.
//
// Bold text follows one rule everywhere: Tahoma's own bold face when the system has a real Tahoma,
// else DejaVu Sans Bold, which is drawn on the same lines (the free Tahoma's bold face is thin and
// wide).
namespace ProgramFont {

QString family();
QString boldFamily();

// Makes Tahoma available to this process; safe to call more than once.
void registerFaces();
// registerFaces, then sets Tahoma at 16 pixels as the application font.
void install();

QFont ofPixels(int pixelSize);
QFont ofPoints(int pointSize);
// The given font made bold; Tahoma takes the program's bold face.
QFont bold(QFont font);
QFont bold(int pixelSize);

} // namespace ProgramFont
