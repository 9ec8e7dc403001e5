#pragma once

#include <QFont>

// Makes the designed interface font available and sets it as the application font: Tahoma where
// the system has it (also Wine's free copy, which fontconfig does not list), else the system sans.
namespace ProgramFont {
void install();
// A bold face of the given pixel size: Tahoma's when it has one, else DejaVu Sans Bold, which is
// drawn on the same lines (the free Tahoma's bold face is poor).
QFont bold(int pixelSize);
} // namespace ProgramFont
