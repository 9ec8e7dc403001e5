/*
 * Builds a frameless, fixed-size dialog in the framed look, then paints the frame on top of the
 * dialog's own painting.
 */
#include "FramedDialog.h"

#include "FramedLook.h"

#include <QPainter>

FramedDialog::FramedDialog(const QSize &clientSize, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setFixedSize(clientSize);
    FramedLook::apply(*this);
}

void FramedDialog::paintEvent(QPaintEvent *event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    FramedLook::drawFrame(painter, rect());
}
