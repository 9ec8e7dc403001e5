/*
 * Turns notifications posted to the user-interface thread into ftdiDeliverNotification calls; all
 * other events go to QObject.
 */
#include "FtdiEventReceiver.h"

#include "FTDIthread.h"

bool FtdiEventReceiver::event(QEvent *event) {
    const int type = int(event->type());
    if (type < WM_FTDI_RXCHAR || type > WM_FTDI_ERROR)
        return QObject::event(event);
    ftdiDeliverNotification(type, static_cast<FtdiNotification *>(event)->wrapperAddress);
    return true;
}
