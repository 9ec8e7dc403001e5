#pragma once

#include <functional>

#include <QByteArray>

class Clock;
class tftdichip;

// Sends one command to the open device and collects its reply. Replies carry no terminator, so
// collection ends when at least minimumLength bytes are waiting, or (minimumLength 0) when the
// receive count has not grown for more than a second; then a 300 ms settle lets the tail arrive.
class CommandExchange {
public:
    static constexpr int pollIntervalMs = 10;
    static constexpr int quietMs = 1000;
    static constexpr int settleMs = 300;
    static constexpr int readBeyondMinimum = 5;

    CommandExchange(tftdichip &ftdi, Clock &clock);

    // The reply is as long as the last receive count. Empty when the purge or the write fails.
    QByteArray SendCommand(const QByteArray &command, int minimumLength);
    // Whether a bridge call of the last exchange failed (the line went away, or was never
    // there): its reply holds at most what had arrived before.
    bool lineLost() const { return lineLost_; }

    // Work to do while a reply is awaited: called in place of a poll interval's sleep, it does
    // one small piece and returns false once nothing is left. The reply rule is measured on the
    // clock, so the work does not change when collection ends.
    void setWorkWhileWaiting(std::function<bool()> work) { workWhileWaiting_ = std::move(work); }

private:
    void pause(int ms);

    tftdichip &ftdi_;
    Clock &clock_;
    std::function<bool()> workWhileWaiting_;
    bool lineLost_ = false;
};
