#pragma once

#include "FTDItypes.h"

#include <QThread>

// Watches one open bridge and posts a notification to the user-interface thread when bytes
// are waiting, when the send queue has drained after a write, or when the status cannot be read.
class tftdithread : public QThread {
public:
    explicit tftdithread(tftdichip *wrapper);

    tftdievent_onReceiveData e_onReceiveData;
    tftdievent_onSendQueueEmpty e_onSendQueueEmpty;
    tftdievent_onError e_onError;
    tftdichip *ftdiclass;

protected:
    void run() override;
};

// Notification numbers carried to the user-interface thread.
enum : int {
    WM_FTDI_RXCHAR = 0x8001,
    WM_FTDI_TXEMPTY = 0x8002,
    WM_FTDI_ERROR = 0x8003,
};

// Event delivery for the whole program: the receiver on the user-interface thread and the
// registry of wrappers whose delivery runs. Create at program start (on the user-interface
// thread, after the application object), destroy at program end.
bool ftdiEventDeliveryCreate();
void ftdiEventDeliveryDestroy();

void ftdiRegisterWrapper(tftdichip *wrapper);
void ftdiUnregisterWrapper(tftdichip *wrapper);
// Posts one notification for a wrapper; does nothing while delivery is not created.
void ftdiPostNotification(int message, tftdichip *wrapper);
// Handles a posted notification on the user-interface thread (the receiver calls this).
void ftdiDeliverNotification(int message, quintptr wrapperAddress);
