#pragma once

class ArtOutput;

// Button glyphs of the chart window, under icons/chart/ because its button names (BitBtn1 ...)
// repeat names used by other windows: zoom and reset 32 x 32 for the 50-pixel buttons, the pan
// arrows and the two right-hand buttons 24 x 24.
class ChartGlyphArt {
public:
    static void writeAll(ArtOutput &out);
};
