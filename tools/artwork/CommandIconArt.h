#pragma once

class ArtOutput;

// Main window and dialog icons, 24 x 24, named after the component or action that shows them,
// plus the application icon.
class CommandIconArt {
public:
    static void writeAll(ArtOutput &out);
};
