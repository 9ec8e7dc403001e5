#pragma once

#include <QChartView>
#include <QPoint>

// The chart's view with its own mouse handling: drag a rectangle with the left button to zoom
// into it, drag with the right button to pan, turn the wheel to scroll the values. After each
// of these it tells the window, which keeps the value axis within its limits.
class ChartCanvas : public QChartView {
    Q_OBJECT
public:
    explicit ChartCanvas(QChart *chart, QWidget *parent = nullptr);

signals:
    void zoomed();
    void scrolled();
    // Wheel turns in notches; positive when turned away from the user.
    void wheelTurned(double notches);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool panning_ = false;
    QPoint lastPanPosition_;
};
