#pragma once

#include <QDialog>

class QPaintEvent;

// A dialog in the program's framed look (FramedLook) with no title bar and no border.
class FramedDialog : public QDialog {
    Q_OBJECT

public:
    FramedDialog(const QSize &clientSize, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
