/*
 * Maps each bridge operation onto one call through the function table, turns the wrapper's enum
 * ordinals into library codes and library status into bool, and throws KxError for misuse. open
 * and closeDevice keep fhandle and fconnected in step. closeDevice stops the event thread before
 * it releases the handle, so the thread never polls a closed handle. startCommEvents copies the
 * callbacks given to setupCommEvents into a new tftdithread and registers the wrapper so that
 * posted notifications can find it. For that reason setupCommEvents must come before
 * startCommEvents. stopCommEvents unregisters the wrapper before it joins the thread.
 */
#include "FTDIchip.h"

#include "FTDIthread.h"
#include "KxError.h"

namespace {

[[noreturn]] void misuse(const char *operation, const char *text) {
    // The message reads "tftdichip.<operation>: <text>", for example "tftdichip.closeDevice: Not
    // open".
    throw KxError(QStringLiteral("tftdichip.%1: %2").arg(QLatin1String(operation), QLatin1String(text)));
}

// An empty text is handed to the library as no text at all.
const char *libraryText(const QByteArray &text) {
    return text.isEmpty() ? nullptr : text.constData();
}

// Indexed by the fBaudRate ordinal, so the order must match the enum. fBaud9600 is ordinal 5 and
// gives 9600.
constexpr uint32_t baudRateCodes[] = {300,   600,   1200,  2400,   4800,   9600,   14400,
                                      19200, 38400, 57600, 115200, 230400, 460800, 921600};

} // namespace

tftdichip::tftdichip(const FtFunctionTable &api)
    : api_(api) {}

tftdichip::~tftdichip() {
    // Joins the event thread so it cannot outlive the wrapper. The device handle itself is not
    // closed here.
    stopCommEvents();
}

// Opens and closes a separate probe handle. fhandle and fconnected are not touched, so probing
// works while this wrapper has another bridge open.
bool tftdichip::isPresent(const QByteArray &text, uint32_t flags) {
    FT_HANDLE probe = 0;
    if (api_.OpenEx(libraryText(text), flags, &probe) != FT_OK)
        return false;
    api_.Close(probe);
    return true;
}

bool tftdichip::isPresentBySerial(const QByteArray &deviceSerial) {
    return isPresent(deviceSerial, FT_OPEN_BY_SERIAL_NUMBER);
}

bool tftdichip::isPresentByDescription(const QByteArray &deviceDescription) {
    return isPresent(deviceDescription, FT_OPEN_BY_DESCRIPTION);
}

bool tftdichip::open(const QByteArray &text, uint32_t flags, const char *operation) {
    // A second open throws before any library call. If the library refuses, fhandle and fconnected
    // keep their earlier values.
    if (fconnected)
        misuse(operation, "Already open");
    FT_HANDLE handle = 0;
    if (api_.OpenEx(libraryText(text), flags, &handle) != FT_OK)
        return false;
    fhandle = handle;
    fconnected = true;
    return true;
}

bool tftdichip::openDeviceBySerial(const QByteArray &deviceSerial) {
    return open(deviceSerial, FT_OPEN_BY_SERIAL_NUMBER, "openDeviceBySerial");
}

bool tftdichip::openDeviceByDescription(const QByteArray &deviceDescription) {
    return open(deviceDescription, FT_OPEN_BY_DESCRIPTION, "openDeviceByDescription");
}

void tftdichip::closeDevice() {
    if (!fconnected)
        misuse("closeDevice", "Not open");
    // The thread is stopped first because it calls through fhandle on every pass.
    if (thread)
        stopCommEvents();
    api_.Close(fhandle);
    fconnected = false;
}

bool tftdichip::resetDevice() {
    return api_.ResetDevice(fhandle) == FT_OK;
}

bool tftdichip::cycleDevice() {
    return api_.CyclePort(fhandle) == FT_OK;
}

bool tftdichip::setBaudRate(fBaudRate baudrate) {
    // The range check guards the array index below.
    if (baudrate < fBaud300 || baudrate > fBaud921600)
        misuse("setBaudRate", "Invalid baud rate");
    return api_.SetBaudRate(fhandle, baudRateCodes[baudrate]) == FT_OK;
}

bool tftdichip::setBaudRateEx(uint32_t baudrate) {
    // The rate goes to the library unchanged, with no table lookup and no check.
    return api_.SetBaudRate(fhandle, baudrate) == FT_OK;
}

bool tftdichip::setDataCharacteristics(fWordLength wordLength, fStopBits stopBits, fParity parity) {
    if (wordLength != fBits8 && wordLength != fBits7)
        misuse("setDataCharacteristics", "Invalid wordLength");
    if (stopBits != fStopBits1 && stopBits != fStopBits2)
        misuse("setDataCharacteristics", "Invalid stopBits");
    if (parity < fParityNone || parity > fParitySpace)
        misuse("setDataCharacteristics", "Invalid parity");
    // The library receives 8 or 7 data bits and stop code 0 for one stop bit or 2 for two. Parity
    // is passed as its ordinal, from None = 0 to Space = 4.
    const uint8_t bits = wordLength == fBits8 ? 8 : 7;
    const uint8_t stops = stopBits == fStopBits1 ? 0 : 2;
    return api_.SetDataCharacteristics(fhandle, bits, stops, uint8_t(parity)) == FT_OK;
}

bool tftdichip::setFlowControl(fFlowControl flowcontrol, uint8_t xonChar, uint8_t xoffChar) {
    uint16_t code = 0;
    switch (flowcontrol) {
    case fFlowNone:
        code = 0x0000;
        break;
    case fFlowRTSCTS:
        code = 0x0100;
        break;
    case fFlowDTRDSR:
        code = 0x0200;
        break;
    case fFlowXONXOFF:
        code = 0x0400;
        break;
    default:
        misuse("setFlowControl", "Invalid flowcontrol");
    }
    return api_.SetFlowControl(fhandle, code, xonChar, xoffChar) == FT_OK;
}

bool tftdichip::setTimeouts(uint32_t readTimeout, uint32_t writeTimeout) {
    return api_.SetTimeouts(fhandle, readTimeout, writeTimeout) == FT_OK;
}

bool tftdichip::setLatencyTimer(uint8_t millisecs) {
    return api_.SetLatencyTimer(fhandle, millisecs) == FT_OK;
}

bool tftdichip::read(void *buffer, int32_t bytesToRead, int32_t &bytesRead) {
    // Negative counts are refused before the unsigned cast. On a library failure, bytesRead still
    // reports whatever count the library left, 0 if it wrote none.
    if (bytesToRead < 0)
        return false;
    uint32_t got = 0;
    const bool ok = api_.Read(fhandle, buffer, uint32_t(bytesToRead), &got) == FT_OK;
    bytesRead = int32_t(got);
    return ok;
}

bool tftdichip::write(const void *buffer, int32_t bytesToWrite, int32_t &bytesWritten) {
    if (bytesToWrite < 0)
        return false;
    uint32_t put = 0;
    const bool ok = api_.Write(fhandle, buffer, uint32_t(bytesToWrite), &put) == FT_OK;
    bytesWritten = int32_t(put);
    if (ok)
        dataHasBeenSent = true;
    return ok;
}

bool tftdichip::getReceiveQueueStatus(int32_t &bytesWaiting) {
    uint32_t waiting = 0;
    const bool ok = api_.GetQueueStatus(fhandle, &waiting) == FT_OK;
    bytesWaiting = int32_t(waiting);
    return ok;
}

bool tftdichip::getSendQueueStatus(int32_t &bytesWaiting) {
    uint32_t received = 0;
    uint32_t toSend = 0;
    uint32_t eventWord = 0;
    // The status call also returns the received count and event word; only the to-send count is
    // kept.
    const bool ok = api_.GetStatus(fhandle, &received, &toSend, &eventWord) == FT_OK;
    bytesWaiting = int32_t(toSend);
    return ok;
}

bool tftdichip::purgeQueue(fQueue queue) {
    uint32_t mask = 0;
    // Library masks: 1 for the receive queue, 2 for the send queue, 3 for both.
    switch (queue) {
    case fSendQueue:
        mask = 2;
        break;
    case fReceiveQueue:
        mask = 1;
        break;
    case fAll:
        mask = 3;
        break;
    default:
        misuse("purgeQueue", "Invalid queue");
    }
    return api_.Purge(fhandle, mask) == FT_OK;
}

bool tftdichip::modemBit(uint32_t bit, const char *operation) {
    uint32_t status = 0;
    if (api_.GetModemStatus(fhandle, &status) != FT_OK)
        misuse(operation, "Error");
    return (status & bit) != 0;
}

bool tftdichip::getCTS() {
    return modemBit(0x10, "getCTS");
}
bool tftdichip::getDSR() {
    return modemBit(0x20, "getDSR");
}
bool tftdichip::getRI() {
    return modemBit(0x40, "getRI");
}
bool tftdichip::getDCD() {
    return modemBit(0x80, "getDCD");
}
bool tftdichip::setDTR() {
    return api_.SetDtr(fhandle) == FT_OK;
}
bool tftdichip::clearDTR() {
    return api_.ClrDtr(fhandle) == FT_OK;
}
bool tftdichip::setRTS() {
    return api_.SetRts(fhandle) == FT_OK;
}
bool tftdichip::clearRTS() {
    return api_.ClrRts(fhandle) == FT_OK;
}

bool tftdichip::createDeviceInfoList(uint32_t &devicecount, pftdiDeviceList &devicelist) {
    // Both outputs are reset first, so every failure leaves a null list and a zero count. An empty
    // bus returns true with a null list. A filled list must be freed with destroyDeviceInfoList,
    // which uses delete[].
    devicelist = nullptr;
    devicecount = 0;
    uint32_t count = 0;
    if (api_.CreateDeviceInfoList(&count) != FT_OK)
        return false;
    if (count == 0)
        return true;
    auto *block = new ftdiDeviceNode[count]();
    uint32_t filled = count;
    if (api_.GetDeviceInfoList(block, &filled) != FT_OK) {
        delete[] block;
        return false;
    }
    devicelist = block;
    // The count is the smaller of the size allocated and the number the library reports as filled.
    devicecount = filled < count ? filled : count;
    return true;
}

void tftdichip::destroyDeviceInfoList(pftdiDeviceList &devicelist) {
    delete[] devicelist;
    devicelist = nullptr;
}

bool tftdichip::getDeviceInfo(fDevice &device, uint16_t &pid, uint16_t &vid, QByteArray &serialnumber,
                              QByteArray &description) {
    uint32_t type = 0;
    uint32_t id = 0;
    // Each buffer is one byte longer than its field, and the last byte is forced to zero below, so
    // the QByteArray constructors always stop within the buffer.
    char serial[17] = {};
    char text[65] = {};
    if (api_.GetDeviceInfo(fhandle, &type, &id, serial, text, nullptr) != FT_OK)
        return false;
    serial[16] = 0;
    text[64] = 0;
    // Type numbers beyond fDevice232R's ordinal become fDeviceUnknown.
    device = type <= uint32_t(fDevice232R) ? fDevice(type) : fDeviceUnknown;
    vid = uint16_t(id >> 16);
    pid = uint16_t(id & 0xFFFF);
    serialnumber = QByteArray(serial);
    description = QByteArray(text);
    return true;
}

bool tftdichip::createEventObject(fEvent event, FT_EVENT &eventHandle) {
    eventHandle = api_.EventCreate();
    if (!eventHandle)
        return false;
    // Mask 1 for fEventRXChar, 2 for fEventModemStatus, 3 for any other value such as fEventAny.
    const uint32_t mask = event == fEventRXChar ? 1 : event == fEventModemStatus ? 2 : 3;
    if (api_.SetEventNotification(fhandle, mask, eventHandle) != FT_OK) {
        // On failure the event is released and the handle set to null, so the caller never holds a
        // half-set-up event.
        api_.EventClose(eventHandle);
        eventHandle = nullptr;
        return false;
    }
    return true;
}

fEvent tftdichip::waitForEventObject(FT_EVENT &eventhandle, uint32_t timeout) {
    // The wait's own result is ignored; the outcome comes from the status read. A modem-status bit
    // wins over waiting bytes, neither gives fEventTimedOut, and fEventError means only that the
    // status could not be read.
    api_.EventWait(eventhandle, timeout);
    uint32_t received = 0;
    uint32_t toSend = 0;
    uint32_t eventWord = 0;
    if (api_.GetStatus(fhandle, &received, &toSend, &eventWord) != FT_OK)
        return fEventError;
    if (eventWord & 0x2)
        return fEventModemStatus;
    if (received > 0)
        return fEventRXChar;
    return fEventTimedOut;
}

void tftdichip::closeEventObject(FT_EVENT &eventhandle) {
    api_.EventClose(eventhandle);
    eventhandle = nullptr;
}

bool tftdichip::setupCommEvents(tftdievent_onReceiveData onReceiveData,
                                tftdievent_onSendQueueEmpty onSendQueueEmpty, tftdievent_onError onError) {
    // Only stored here. A thread that is already running keeps the copies it took at start.
    e_onReceiveData = std::move(onReceiveData);
    e_onSendQueueEmpty = std::move(onSendQueueEmpty);
    e_onError = std::move(onError);
    return true;
}

bool tftdichip::startCommEvents() {
    // A second start is refused while a thread exists, so there is at most one thread per wrapper.
    if (thread)
        return false;
    thread = new tftdithread(this);
    thread->e_onReceiveData = e_onReceiveData;
    thread->e_onSendQueueEmpty = e_onSendQueueEmpty;
    thread->e_onError = e_onError;
    ftdiRegisterWrapper(this);
    thread->start();
    return true;
}

bool tftdichip::stopCommEvents() {
    if (!thread)
        return false;
    // Unregistering first makes ftdiDeliverNotification drop notifications this thread has already
    // posted but that are not yet delivered.
    ftdiUnregisterWrapper(this);
    thread->requestInterruption();
    thread->wait();
    delete thread;
    thread = nullptr;
    return true;
}
