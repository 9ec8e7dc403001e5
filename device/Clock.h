#pragma once

#include <QDateTime>

// Time and sleeping for the device exchanges. The program uses systemClock(); tests hand in a
// clock whose sleeps only move its time forward.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual void sleep(int milliseconds) = 0;
};

Clock &systemClock();
