#pragma once

#include <QPainterPath>

// Head silhouettes of the animal groups, each in a 100 x 100 box, eyes and nostrils cut out.
// Cow, sheep and pig are seen from the front; horse, goat and the second pig in profile, looking left.
class HeadShapes {
public:
    static QPainterPath cow();
    static QPainterPath horse();
    static QPainterPath sheep();
    static QPainterPath goat();
    static QPainterPath pig();
    static QPainterPath pigProfile();

    static QPainterPath mirrored(const QPainterPath &path);
};
