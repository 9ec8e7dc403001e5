#include "FramedLook.h"

#include "ProgramColours.h"
#include "ProgramFont.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace FramedLook {

void apply(QWidget &window) {
    setLightBackground(window, ProgramColours::framedBackground);
    window.setFont(ProgramFont::ofPixels(19));
}

void setLightBackground(QWidget &widget, const QColor &background) {
    QPalette look = widget.palette();
    look.setColor(QPalette::Window, background);
    look.setColor(QPalette::WindowText, ProgramColours::textOnLight);
    widget.setPalette(look);
    widget.setAutoFillBackground(true);
}

void drawFrame(QPainter &painter, const QRect &area) {
    painter.setPen(QPen(ProgramColours::framedFrame, 2));
    painter.setBrush(Qt::NoBrush);
    // A 2-pixel pen is centred on its path: inset by one pixel so both pixels fall inside.
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
}

} // namespace FramedLook
