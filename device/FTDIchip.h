/*
 * Holds one bridge's handle, its open state and its event-thread state. fhandle has meaning only
 * while fconnected is true; open and closeDevice are the only code that changes either. thread is
 * non-null from startCommEvents until stopCommEvents or destruction, and the e_ callbacks are
 * copied into it at start. The function table is held by reference, so it must outlive the
 * wrapper.
 */
#pragma once

#include "FTDItypes.h"
#include "FtFunctionTable.h"

#include <QByteArray>
#include <atomic>
#include <cstdint>

class tftdithread;

// The program's handle on one USB serial bridge. Every operation is one call of the bridge API
// (two for the device list); library failures come back as false, misuse raises KxError.
class tftdichip {
public:
    explicit tftdichip(const FtFunctionTable &api = ftSystemFunctions());
    ~tftdichip();
    // Copying is deleted because the wrapper owns the handle and the event thread, and a copy
    // would close or join them twice.
    tftdichip(const tftdichip &) = delete;
    tftdichip &operator=(const tftdichip &) = delete;

    // Gives callers the same table the wrapper calls through, whether the system one or a
    // replacement passed to the constructor.
    const FtFunctionTable &api() const { return api_; }

    bool isPresentBySerial(const QByteArray &deviceSerial);
    bool isPresentByDescription(const QByteArray &deviceDescription);
    bool openDeviceBySerial(const QByteArray &deviceSerial);
    bool openDeviceByDescription(const QByteArray &deviceDescription);
    void closeDevice();
    bool resetDevice();
    bool cycleDevice();

    bool setBaudRate(fBaudRate baudrate);
    bool setBaudRateEx(uint32_t baudrate);
    bool setDataCharacteristics(fWordLength wordLength, fStopBits stopBits, fParity parity);
    bool setFlowControl(fFlowControl flowcontrol, uint8_t xonChar, uint8_t xoffChar);
    bool setTimeouts(uint32_t readTimeout, uint32_t writeTimeout);
    bool setLatencyTimer(uint8_t millisecs);

    bool read(void *buffer, int32_t bytesToRead, int32_t &bytesRead);
    bool write(const void *buffer, int32_t bytesToWrite, int32_t &bytesWritten);
    bool getReceiveQueueStatus(int32_t &bytesWaiting);
    bool getSendQueueStatus(int32_t &bytesWaiting);
    bool purgeQueue(fQueue queue);

    bool getCTS();
    bool getDSR();
    bool getRI();
    bool getDCD();
    bool setDTR();
    bool clearDTR();
    bool setRTS();
    bool clearRTS();

    bool createDeviceInfoList(uint32_t &devicecount, pftdiDeviceList &devicelist);
    void destroyDeviceInfoList(pftdiDeviceList &devicelist);
    bool getDeviceInfo(fDevice &device, uint16_t &pid, uint16_t &vid, QByteArray &serialnumber,
                       QByteArray &description);

    bool createEventObject(fEvent event, FT_EVENT &eventHandle);
    fEvent waitForEventObject(FT_EVENT &eventhandle, uint32_t timeout);
    void closeEventObject(FT_EVENT &eventhandle);

    bool setupCommEvents(tftdievent_onReceiveData onReceiveData, tftdievent_onSendQueueEmpty onSendQueueEmpty,
                         tftdievent_onError onError);
    bool startCommEvents();
    bool stopCommEvents();

    FT_HANDLE fhandle = 0;
    bool fconnected = false;
    // The event thread checks its own copies of these before posting, but delivery calls these
    // current ones, so the two sets can differ after setupCommEvents is called again.
    tftdievent_onReceiveData e_onReceiveData;
    tftdievent_onSendQueueEmpty e_onSendQueueEmpty;
    tftdievent_onError e_onError;
    tftdithread *thread = nullptr;
    // Set by write on the user-interface thread, cleared by the event thread.
    std::atomic<bool> dataHasBeenSent{false};

private:
    bool isPresent(const QByteArray &text, uint32_t flags);
    bool open(const QByteArray &text, uint32_t flags, const char *operation);
    bool modemBit(uint32_t bit, const char *operation);

    const FtFunctionTable &api_;
};
