#pragma once

#include <QPointF>

class QPainter;

// The KX handheld device: a two-tone body with display and keys, fitted with the probe of one
// animal group, and its USB cable. The device is drawn in device units: the body spans
// (0, 0)-(100, 190) and the probe rises above y = 0. The cable is drawn in the caller's
// coordinates, from the point where it leaves the body (cableExit, in device units) to its plug.
class HandheldDevice {
public:
    enum class Probe { CowsHorses, SheepGoats, Pigs };

    static void draw(QPainter &painter, Probe probe);
    static QPointF cableExit() { return QPointF(50, 186); }
    // A cable from `from` bending through `bend` to a USB plug at `plug`, pointing along `plugAngle`
    // degrees (0 = right, 90 = down).
    static void drawCable(QPainter &painter, QPointF from, QPointF bend, QPointF plug, qreal plugAngle);

private:
    // Length of the probe above the body, in device units.
    static double probeLength(Probe probe);
    static void drawBody(QPainter &painter);
    static void drawProbe(QPainter &painter, Probe probe);
};
