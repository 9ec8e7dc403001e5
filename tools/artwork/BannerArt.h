#pragma once

class ArtOutput;

// The 18 kind banners (770 x 270): maker's logo panel top left, the two instruction lines in the
// banner's language under it, and the handheld device with the group's probe on the right.
// The column from x = 255 to 420 stays plain: the main window puts the kind buttons there.
class BannerArt {
public:
    static void writeAll(ArtOutput &out);
};
