/*
 * A chart view that handles the right button and the wheel itself and leaves the left button to
 * the base view's rectangle zoom. A right press starts panning, each move scrolls by the pixel
 * distance since the previous move, and the release ends it. A signal follows each rubber-band
 * release, each non-zero pan step and each wheel turn.
 */
#include "ChartCanvas.h"

#include <QMouseEvent>
#include <QWheelEvent>

ChartCanvas::ChartCanvas(QChart *chart, QWidget *parent)
    : QChartView(chart, parent) {
    setRubberBand(QChartView::RectangleRubberBand);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
}

void ChartCanvas::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        panning_ = true;
        lastPanPosition_ = event->position().toPoint();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ChartCanvas::mouseMoveEvent(QMouseEvent *event) {
    if (panning_) {
        const QPoint position = event->position().toPoint();
        const QPoint moved = position - lastPanPosition_;
        lastPanPosition_ = position;
        if (!moved.isNull()) {
            // The plot follows the mouse: dragging right brings earlier times into view.
            chart()->scroll(-moved.x(), moved.y());
            emit scrolled();
        }
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        // A right click without dragging does nothing (the base view would zoom out).
        panning_ = false;
        event->accept();
        return;
    }
    const bool wasRubberBand = event->button() == Qt::LeftButton && rubberBand() != NoRubberBand;
    QChartView::mouseReleaseEvent(event);
    if (wasRubberBand)
        emit zoomed();
}

void ChartCanvas::wheelEvent(QWheelEvent *event) {
    // One notch is 120 units, so a turn of 240 gives 2.0; a purely horizontal turn emits nothing,
    // yet the event is still accepted, so the base view never scrolls.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0.0)
        emit wheelTurned(notches);
    event->accept();
}
