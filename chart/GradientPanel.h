#pragma once

#include <QColor>
#include <QWidget>

// A panel painted with a vertical gradient from one colour at the top to another at the bottom.
class GradientPanel : public QWidget {
    Q_OBJECT
public:
    GradientPanel(const QColor &top, const QColor &bottom, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor top_;
    QColor bottom_;
};
