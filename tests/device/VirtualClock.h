#pragma once

#include "Clock.h"

#include <QList>

// A clock whose sleeps only move its own time forward; it records every sleep.
class VirtualClock : public Clock {
public:
    QDateTime now() const override { return start.addMSecs(elapsedMs); }
    void sleep(int milliseconds) override {
        sleeps.append(milliseconds);
        elapsedMs += milliseconds;
    }

    QDateTime start = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    qint64 elapsedMs = 0;
    QList<int> sleeps;
};
