#include "FramedLook.h"

#include "ProgramColours.h"
#include "ProgramFont.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace FramedLook {

void apply(QWidget &window) {
    QPalette look = window.palette();
    look.setColor(QPalette::Window, ProgramColours::framedBackground);
    window.setPalette(look);
    window.setAutoFillBackground(true);
    window.setFont(ProgramFont::ofPixels(19));
}

void drawFrame(QPainter &painter, const QRect &area) {
    painter.setPen(QPen(ProgramColours::framedFrame, 2));
    painter.setBrush(Qt::NoBrush);
    // A 2-pixel pen is centred on its path: inset by one pixel so both pixels fall inside.
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
}

} // namespace FramedLook
