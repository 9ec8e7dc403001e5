#pragma once

class ArtOutput;

// The three wide pictures (500 x 270) shown at the right of the top band on wide windows:
// a mare with her foal and a cow with her calf on a pasture, sheep and goats on a meadow, piglets.
class SceneArt {
public:
    static void writeAll(ArtOutput &out);
};
