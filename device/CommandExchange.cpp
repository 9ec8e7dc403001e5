#include "CommandExchange.h"

#include "Clock.h"
#include "FTDIchip.h"

CommandExchange::CommandExchange(tftdichip &ftdi, Clock &clock)
    : ftdi_(ftdi)
    , clock_(clock) {}

QByteArray CommandExchange::SendCommand(const QByteArray &command, int minimumLength) {
    int32_t written = 0;
    lineLost_ = false;
    if (!ftdi_.purgeQueue(fReceiveQueue) ||
        !ftdi_.write(command.constData(), int32_t(command.size()), written)) {
        lineLost_ = true;
        return {};
    }

    QDateTime lastGrowth = clock_.now();
    int32_t previous = 0;
    int32_t waiting = 0;
    for (;;) {
        // After a hang-up the count still covers what arrived before it, which can be read.
        if (!ftdi_.getReceiveQueueStatus(waiting))
            lineLost_ = true;
        pause(pollIntervalMs);
        if (waiting > previous)
            lastGrowth = clock_.now();
        previous = waiting;
        if (minimumLength != 0 && waiting >= minimumLength)
            break;
        if (lastGrowth.msecsTo(clock_.now()) > quietMs)
            break;
    }

    QByteArray reply(waiting > 0 ? waiting : 0, '\0');
    clock_.sleep(settleMs);
    const int32_t toRead =
        minimumLength == 0 ? reply.size() : qMin(minimumLength + readBeyondMinimum, int(reply.size()));
    if (toRead > 0) {
        int32_t got = 0;
        // A failed read (the line went away) must not pass zero bytes off as the device's reply.
        if (!ftdi_.read(reply.data(), toRead, got)) {
            lineLost_ = true;
            reply.truncate(qBound(0, got, toRead));
        }
    }
    return reply;
}

void CommandExchange::pause(int ms) {
    if (workWhileWaiting_ && workWhileWaiting_())
        return;
    clock_.sleep(ms);
}
