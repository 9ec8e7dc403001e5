#pragma once

#include <QObject>

// The chart's view logic without a chart: points in time order, the reset view, the buttons,
// the value clamp and the hover window's placement.
class ChartViewTest : public QObject {
    Q_OBJECT
private slots:
    void pointsStayInTimeOrder();
    void afternoonStartsAtNoon_data();
    void afternoonStartsAtNoon();
    void rescale_data();
    void rescale();
    void buttonsAndMouse_data();
    void buttonsAndMouse();
    void valueLabelsAreAtLeastFiftyApart_data();
    void valueLabelsAreAtLeastFiftyApart();
    void timeLabelsFallOnWholeDays_data();
    void timeLabelsFallOnWholeDays();
    void hoverWindowStaysOnScreen_data();
    void hoverWindowStaysOnScreen();
};
