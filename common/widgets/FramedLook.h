#pragma once

class QColor;
class QPainter;
class QRect;
class QWidget;

// The look of the program's small framed windows: a light blue background, a 2-pixel darker
// blue frame round the client area and Tahoma at 19 pixels.
namespace FramedLook {

// Sets the background and the font of the window.
void apply(QWidget &window);
// Gives the widget a light background of the program's own with dark text on it, so a dark
// desktop theme cannot put its light text on it.
void setLightBackground(QWidget &widget, const QColor &background);
// Draws the frame just inside the given area.
void drawFrame(QPainter &painter, const QRect &area);

} // namespace FramedLook
