#pragma once

#include <cstdint>
#include <mutex>

// The event object a bridge signals when characters arrive or a modem line changes. It is an
// auto-reset event: a wait that sees the signal consumes it. Arming it on a terminal makes
// new received bytes (more than the last wait saw) and modem-line changes signal it.
class BridgeEvent {
public:
    BridgeEvent();
    ~BridgeEvent();
    BridgeEvent(const BridgeEvent &) = delete;
    BridgeEvent &operator=(const BridgeEvent &) = delete;

    bool valid() const { return eventFd_ >= 0; }
    void signal();
    // Watches the terminal behind ttyFd (its own duplicate) for the events in mask:
    // 1 received characters, 2 modem-line changes. Returns false if the terminal cannot be watched.
    bool arm(int ttyFd, uint32_t mask);
    // Waits at most timeoutMs; returns true when the event was signalled.
    bool wait(uint32_t timeoutMs);

private:
    bool newBytesArrived(int ttyFd);
    bool modemLinesChanged(int ttyFd);
    void consumeSignal();

    int eventFd_ = -1;
    std::mutex mutex_;
    int ttyFd_ = -1;
    uint32_t mask_ = 0;
    int lastSeenBytes_ = 0;
    int lastModemLines_ = -1;
};
