#pragma once

#include <QColor>

class QPainter;

// Flat side-view animals for the pasture scenes. Each is drawn looking left with its hooves on
// y = 0 and its nose near x = 0, about 100 units long; callers place it with the painter's
// transform (mirror it to look right).
class AnimalFigures {
public:
    struct Coat {
        QColor body;
        QColor dark; // mane, patches, far legs, hooves
    };

    static void horse(QPainter &painter, const Coat &coat, bool foal);
    static void cow(QPainter &painter, bool calf);
    static void sheep(QPainter &painter);
    static void goat(QPainter &painter, const Coat &coat);
    static void pig(QPainter &painter, bool piglet, bool spotted = false);
};
