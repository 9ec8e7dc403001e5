#pragma once

#include <QDialog>

class QPaintEvent;

// The look shared by the program's small dialogs: no title bar and no border, a light blue
// background, a 2-pixel darker blue frame round the client area and Tahoma at 19 pixels.
class FramedDialog : public QDialog {
    Q_OBJECT

public:
    static const QColor background;
    static const QColor frame;

    FramedDialog(const QSize &clientSize, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
