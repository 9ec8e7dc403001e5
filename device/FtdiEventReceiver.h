#pragma once

#include <QEvent>
#include <QObject>

// A notification posted by an event thread: which of the three, for which wrapper.
class FtdiNotification : public QEvent {
public:
    FtdiNotification(int message, quintptr wrapperAddress)
        : QEvent(QEvent::Type(message))
        , wrapperAddress(wrapperAddress) {}

    const quintptr wrapperAddress;
};

// The hidden receiver on the user-interface thread that turns posted notifications into calls
// of the wrappers' handlers.
class FtdiEventReceiver : public QObject {
public:
    bool event(QEvent *event) override;
};
