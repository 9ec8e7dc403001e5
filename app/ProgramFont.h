#pragma once

// Makes the designed interface font available and sets it as the application font: Tahoma where
// the system has it (also Wine's free copy, which fontconfig does not list), else the system sans.
namespace ProgramFont {
void install();
}
