#pragma once

class ArtOutput;

// Flag icons (24 x 16) for the language selector, named after the languages' ISO codes.
class FlagArt {
public:
    static void writeAll(ArtOutput &out);
};
