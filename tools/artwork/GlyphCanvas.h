#pragma once

#include <QImage>
#include <functional>

class QPainter;

// Icons are drawn once in a 24 x 24 unit square and rendered at whatever pixel size a button
// needs, so the same glyph stays sharp at 24, 32 or 256 pixels.
using Glyph = std::function<void(QPainter &)>;

QImage renderGlyph(const Glyph &glyph, int pixels);
