#pragma once

class ArtOutput;

// Puste.jpg (200 x 150), drawn for an object that has no picture of its own: a neutral framed
// landscape glyph in grey, without words, so it suits every language.
class PlaceholderArt {
public:
    static void writeAll(ArtOutput &out);
};
