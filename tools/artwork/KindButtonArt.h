#pragma once

class ArtOutput;

// The six kind buttons (150 x 70): each animal group's head silhouettes on a rounded face,
// in blue for the current group's button and in grey for the clickable ones.
class KindButtonArt {
public:
    static void writeAll(ArtOutput &out);
};
