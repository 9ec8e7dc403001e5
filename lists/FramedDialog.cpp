#include "FramedDialog.h"

#include <QPainter>
#include <QPalette>

const QColor FramedDialog::background(162, 221, 255);
const QColor FramedDialog::frame(47, 133, 184);

FramedDialog::FramedDialog(const QSize &clientSize, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setFixedSize(clientSize);
    QPalette look = palette();
    look.setColor(QPalette::Window, background);
    setPalette(look);
    setAutoFillBackground(true);

    // Tahoma where installed; font matching falls back to the system sans otherwise.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(19);
    setFont(font);
}

void FramedDialog::paintEvent(QPaintEvent *event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(frame, 2));
    painter.setBrush(Qt::NoBrush);
    // A 2-pixel pen is centred on its path: inset by one pixel so both pixels fall inside.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
