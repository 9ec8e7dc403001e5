/*
 * Implements the auto-reset bridge event on a Linux eventfd, optionally armed with its own
 * duplicate of a terminal descriptor. signal adds to the eventfd counter, and consumeSignal reads
 * it back to zero, so one wait takes the signal. wait first checks under the mutex whether the
 * armed terminal has more received bytes or changed modem lines since the last check. It then
 * polls the eventfd, plus the terminal when its queue was empty, until the deadline.
 */
#include "BridgeEvent.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

BridgeEvent::BridgeEvent()
    : eventFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

BridgeEvent::~BridgeEvent() {
    if (ttyFd_ >= 0)
        ::close(ttyFd_);
    if (eventFd_ >= 0)
        ::close(eventFd_);
}

void BridgeEvent::signal() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(eventFd_, &one, sizeof one);
}

void BridgeEvent::consumeSignal() {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(eventFd_, &count, sizeof count);
}

bool BridgeEvent::arm(int ttyFd, uint32_t mask) {
    // The duplicate is owned here and closed on re-arm or destruction, so the caller may close its
    // own descriptor.
    const int copy = ::fcntl(ttyFd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (ttyFd_ >= 0)
        ::close(ttyFd_);
    ttyFd_ = copy;
    mask_ = mask;
    lastSeenBytes_ = 0;
    // -1 makes the first modemLinesChanged call only record the lines and report no change.
    lastModemLines_ = -1;
    return true;
}

bool BridgeEvent::newBytesArrived(int ttyFd) {
    int waiting = 0;
    if (::ioctl(ttyFd, FIONREAD, &waiting) != 0)
        return false;
    // Only growth counts: 3 then 5 waiting gives true; 5 then 2 (a reader took bytes) gives false
    // and makes 2 the new baseline.
    const bool grown = waiting > lastSeenBytes_;
    lastSeenBytes_ = waiting;
    return grown;
}

bool BridgeEvent::modemLinesChanged(int ttyFd) {
    int lines = 0;
    if (::ioctl(ttyFd, TIOCMGET, &lines) != 0)
        return false;
    const bool changed = lastModemLines_ >= 0 && lines != lastModemLines_;
    lastModemLines_ = lines;
    return changed;
}

bool BridgeEvent::wait(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    const int ttyFd = ttyFd_;
    const uint32_t mask = mask_;
    bool watchInput = false;
    if (ttyFd >= 0) {
        if (((mask & 1) && newBytesArrived(ttyFd)) || ((mask & 2) && modemLinesChanged(ttyFd)))
            return true;
        // Bytes already seen and still unread must not wake every wait: only an empty queue is
        // watched for the next arrival.
        watchInput = (mask & 1) && lastSeenBytes_ == 0;
    }
    // Released before polling so arm is not held off for the whole timeout.
    lock.unlock();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fds[2] = {{eventFd_, POLLIN, 0}, {ttyFd, POLLIN, 0}};
        // With count 1 only the eventfd is polled; a deadline already passed becomes a zero
        // timeout, one last non-blocking check.
        const int ready = ::poll(fds, watchInput ? 2 : 1, left.count() > 0 ? int(left.count()) : 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        if (fds[0].revents & POLLIN) {
            consumeSignal();
            return true;
        }
        if (fds[1].revents & POLLIN) {
            std::lock_guard<std::mutex> relock(mutex_);
            // If arm replaced the terminal during the poll, readiness of the old descriptor is not
            // a signal.
            return ttyFd_ == ttyFd && newBytesArrived(ttyFd);
        }
        // A hung-up terminal stays "ready" for ever; sit out the rest on the signal alone.
        watchInput = false;
    }
}
