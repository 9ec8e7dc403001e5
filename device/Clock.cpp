/*
 * Supplies the real clock: wall time from QDateTime and sleeps that block the calling thread,
 * through one static instance shared by every caller.
 */
#include "Clock.h"

#include <QThread>

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void sleep(int milliseconds) override { QThread::msleep(ulong(milliseconds)); }
};

} // namespace

Clock &systemClock() {
    static SystemClock clock;
    return clock;
}
