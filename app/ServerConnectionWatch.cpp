/*
 * A single-shot timer drives check, which reschedules itself each time: every check interval while
 * connected, and at the growing retry delay once the link is lost. lost and restored are emitted
 * only on a change of state.
 */
#include "ServerConnectionWatch.h"

#include "SqlRun.h"

#include <algorithm>

ServerConnectionWatch::ServerConnectionWatch(QSqlDatabase db, std::function<bool()> busy, QObject *parent)
    : QObject(parent)
    , db_(std::move(db))
    , busy_(std::move(busy)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ServerConnectionWatch::check);
}

void ServerConnectionWatch::setRetryDelays(int firstMilliseconds, int longestMilliseconds) {
    firstRetryDelay_ = firstMilliseconds;
    longestRetryDelay_ = longestMilliseconds;
}

void ServerConnectionWatch::start() {
    scheduleNext();
}

void ServerConnectionWatch::scheduleNext() {
    timer_.start(lost_ ? retryDelay_ : checkInterval_);
}

void ServerConnectionWatch::check() {
    // While busy nothing is checked; the timer simply runs again with the current delay.
    if (busy_ && busy_()) {
        scheduleNext();
        return;
    }
    if (!lost_) {
        if (!SqlRun::isConnected(db_)) {
            lost_ = true;
            retryDelay_ = firstRetryDelay_;
            emit lost();
        }
    } else if (SqlRun::reconnect(db_)) {
        lost_ = false;
        emit restored();
    } else {
        // Waiting longer each time spares a server that is starting again, and the network.
        retryDelay_ = std::min(retryDelay_ * 2, longestRetryDelay_);
    }
    scheduleNext();
}
