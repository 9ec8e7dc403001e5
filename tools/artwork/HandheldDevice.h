#pragma once

class QPainter;

// The KX handheld device: a two-tone body with display and keys, fitted with the probe of one
// animal group, and its USB cable. Drawn in device units: the body spans (0, 0)-(100, 190), the
// probe rises above y = 0 and the cable leaves the bottom.
class HandheldDevice {
public:
    enum class Probe { CowsHorses, SheepGoats, Pigs };

    static void draw(QPainter& painter, Probe probe);
    // Length of the probe above the body, in device units.
    static double probeLength(Probe probe);

private:
    static void drawBody(QPainter& painter);
    static void drawCable(QPainter& painter);
    static void drawProbe(QPainter& painter, Probe probe);
};
