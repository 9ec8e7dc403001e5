/*
 * Runs one polling thread per started wrapper and carries its findings to the user-interface
 * thread as posted events. A process-wide registry maps each wrapper's address to the wrapper.
 * Delivery looks the address up there, so notifications for a wrapper that has since been
 * unregistered are dropped. The receiver pointer is the only state event threads touch, which is
 * why it alone is atomic. Delivery must be created before any thread posts, or its notifications
 * are lost.
 */
#include "FTDIthread.h"

#include "FTDIchip.h"
#include "FtdiEventReceiver.h"
#include "HashTable.h"

#include <QCoreApplication>
#include <atomic>

namespace {

// Touched only on the user-interface thread, except the receiver pointer that event threads
// read when they post.
HashTable *registry = nullptr;
std::atomic<FtdiEventReceiver *> receiver{nullptr};

QString keyOf(quintptr wrapperAddress) {
    // The key is the wrapper's address written in decimal.
    return QString::number(wrapperAddress);
}

// Each pass waits at most this long, so an interruption request is seen within about one pass.
constexpr uint32_t passTimeoutMs = 10;

} // namespace

tftdithread::tftdithread(tftdichip *wrapper)
    : ftdiclass(wrapper) {}

void tftdithread::run() {
    FT_EVENT event = nullptr;
    ftdiclass->createEventObject(fEventAny, event);
    do {
        switch (ftdiclass->waitForEventObject(event, passTimeoutMs)) {
        case fEventRXChar:
            if (e_onReceiveData)
                ftdiPostNotification(WM_FTDI_RXCHAR, ftdiclass);
            break;
        case fEventTimedOut: {
            int32_t toSend = 0;
            // If the send queue cannot be read, the thread closes its event and ends itself,
            // without any error notification.
            if (!ftdiclass->getSendQueueStatus(toSend)) {
                ftdiclass->closeEventObject(event);
                return;
            }
            // exchange clears the flag, so one drained queue after a write gives one notification
            // and later idle passes give none.
            if (toSend == 0 && ftdiclass->dataHasBeenSent.exchange(false) && e_onSendQueueEmpty)
                ftdiPostNotification(WM_FTDI_TXEMPTY, ftdiclass);
            break;
        }
        case fEventError:
            if (e_onError)
                ftdiPostNotification(WM_FTDI_ERROR, ftdiclass);
            break;
        default:
            break;
        }
    } while (!isInterruptionRequested());
    ftdiclass->closeEventObject(event);
}

bool ftdiEventDeliveryCreate() {
    // A second create is a no-op, so repeated calls keep one registry and one receiver.
    if (registry)
        return true;
    registry = new HashTable;
    receiver = new FtdiEventReceiver;
    return true;
}

void ftdiEventDeliveryDestroy() {
    // The receiver is taken out atomically before deletion, so an event thread posting afterwards
    // finds null and posts nothing.
    delete receiver.exchange(nullptr);
    delete registry;
    registry = nullptr;
}

void ftdiRegisterWrapper(tftdichip *wrapper) {
    if (registry)
        registry->add(keyOf(quintptr(wrapper)), wrapper);
}

void ftdiUnregisterWrapper(tftdichip *wrapper) {
    if (registry)
        registry->remove(keyOf(quintptr(wrapper)));
}

void ftdiPostNotification(int message, tftdichip *wrapper) {
    if (FtdiEventReceiver *target = receiver.load())
        QCoreApplication::postEvent(target, new FtdiNotification(message, quintptr(wrapper)));
}

void ftdiDeliverNotification(int message, quintptr wrapperAddress) {
    if (!registry)
        return;
    auto *wrapper = static_cast<tftdichip *>(registry->find(keyOf(wrapperAddress)));
    if (!wrapper)
        return;
    switch (message) {
    case WM_FTDI_RXCHAR: {
        int32_t waiting = 0;
        // The waiting count is read at delivery time, and the callback is skipped when it is zero,
        // for example when earlier handling already read the bytes.
        if (wrapper->e_onReceiveData && wrapper->getReceiveQueueStatus(waiting) && waiting > 0)
            wrapper->e_onReceiveData(wrapper, waiting);
        break;
    }
    case WM_FTDI_TXEMPTY:
        if (wrapper->e_onSendQueueEmpty)
            wrapper->e_onSendQueueEmpty(wrapper);
        break;
    case WM_FTDI_ERROR:
        if (wrapper->e_onError)
            wrapper->e_onError(wrapper);
        break;
    default:
        break;
    }
}
