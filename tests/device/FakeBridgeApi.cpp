/*
 * Records each bridge library call into the FakeBridgeApi singleton's calls list as
 * "Name(arg,...)" and returns the status configured for that name, or FT_OK when none is set.
 * table() hands these functions out as an FtFunctionTable, so a tftdichip built with it talks only
 * to this fake. Outputs are read from the singleton's fields (nodes, chipType, serial,
 * receiveCount and the rest) at call time. All state sits in one static instance, so tests call
 * reset() between cases.
 */
#include "FakeBridgeApi.h"

#include <cstring>

namespace {

FakeBridgeApi &fake() {
    return FakeBridgeApi::instance();
}

// The call is appended before the status is looked up, so a call configured to fail still shows up
// in calls.
FT_STATUS record(const char *name, const QStringList &args = {}) {
    fake().calls.append(QStringLiteral("%1(%2)").arg(QLatin1String(name), args.join(QLatin1Char(','))));
    return fake().status.value(QLatin1String(name), FT_OK);
}

QString num(qulonglong value) {
    return QString::number(value);
}

uint32_t currentReceiveCount() {
    // A set receiveCountSource takes precedence over the plain receiveCount field.
    return fake().receiveCountSource ? fake().receiveCountSource() : fake().receiveCount;
}

// On failure the count is reported as 0 rather than as the node count.
FT_STATUS CreateDeviceInfoList(uint32_t *count) {
    const FT_STATUS s = record("CreateDeviceInfoList");
    *count = s == FT_OK ? uint32_t(fake().nodes.size()) : 0;
    return s;
}

FT_STATUS GetDeviceInfoList(ftdiDeviceNode *list, uint32_t *count) {
    const FT_STATUS s = record("GetDeviceInfoList", {num(*count)});
    if (s == FT_OK) {
        // Copies no more than the caller's *count nodes, and copies nothing when the status is not
        // FT_OK.
        for (int i = 0; i < fake().nodes.size() && uint32_t(i) < *count; ++i)
            list[i] = fake().nodes.at(i);
    }
    return s;
}

FT_STATUS OpenEx(const char *arg, uint32_t flags, FT_HANDLE *handle) {
    const FT_STATUS s =
        record("OpenEx", {arg ? QString::fromLatin1(arg) : QStringLiteral("<null>"), num(flags)});
    // The handle is written only on success, so a failed open leaves the caller's variable as it
    // was.
    if (s == FT_OK)
        *handle = fake().nextHandle;
    return s;
}

FT_STATUS Close(FT_HANDLE h) {
    return record("Close", {num(h)});
}

FT_STATUS GetDeviceInfo(FT_HANDLE h, uint32_t *type, uint32_t *id, char *serial, char *description,
                        void *reserved) {
    const FT_STATUS s =
        record("GetDeviceInfo", {num(h), reserved ? QStringLiteral("extra") : QStringLiteral("none")});
    *type = fake().chipType;
    *id = fake().id;
    // Outputs are filled whatever the status. strncpy copies at most 16 bytes, so a 16-character
    // serial fills the buffer with no terminating zero; FtdiChipTest builds that case on purpose.
    std::strncpy(serial, fake().serial.constData(), 16);
    std::strncpy(description, fake().description.constData(), 64);
    return s;
}

FT_STATUS ResetDevice(FT_HANDLE h) {
    return record("ResetDevice", {num(h)});
}
FT_STATUS CyclePort(FT_HANDLE h) {
    return record("CyclePort", {num(h)});
}
FT_STATUS SetBaudRate(FT_HANDLE h, uint32_t rate) {
    return record("SetBaudRate", {num(h), num(rate)});
}
FT_STATUS SetDataCharacteristics(FT_HANDLE h, uint8_t bits, uint8_t stops, uint8_t parity) {
    return record("SetDataCharacteristics", {num(h), num(bits), num(stops), num(parity)});
}
FT_STATUS SetFlowControl(FT_HANDLE h, uint16_t code, uint8_t xon, uint8_t xoff) {
    return record("SetFlowControl",
                  {num(h), QStringLiteral("0x%1").arg(code, 4, 16, QLatin1Char('0')), num(xon), num(xoff)});
}
FT_STATUS SetTimeouts(FT_HANDLE h, uint32_t r, uint32_t w) {
    return record("SetTimeouts", {num(h), num(r), num(w)});
}
FT_STATUS SetLatencyTimer(FT_HANDLE h, uint8_t ms) {
    return record("SetLatencyTimer", {num(h), num(ms)});
}
FT_STATUS SetUSBParameters(FT_HANDLE h, uint32_t in, uint32_t out) {
    return record("SetUSBParameters", {num(h), num(in), num(out)});
}

// Reads hand out bytes 'a', 'b', 'c', ... so a test can tell read bytes from untouched ones.
FT_STATUS Read(FT_HANDLE h, void *buffer, uint32_t toRead, uint32_t *got) {
    const FT_STATUS s = record("Read", {num(h), num(toRead)});
    // The buffer is filled even on failure, while *got then says 0. Position 26 wraps back to 'a'.
    for (uint32_t i = 0; i < toRead; ++i)
        static_cast<char *>(buffer)[i] = char('a' + i % 26);
    *got = s == FT_OK ? toRead : 0;
    return s;
}

FT_STATUS Write(FT_HANDLE h, const void *buffer, uint32_t toWrite, uint32_t *written) {
    // Bytes are recorded in hex, so writing "I\r" on an unopened chip logs Write(0,490d,2).
    const QByteArray bytes(static_cast<const char *>(buffer), int(toWrite));
    const FT_STATUS s = record("Write", {num(h), QString::fromLatin1(bytes.toHex()), num(toWrite)});
    *written = s == FT_OK ? toWrite : 0;
    return s;
}

FT_STATUS Purge(FT_HANDLE h, uint32_t mask) {
    return record("Purge", {num(h), num(mask)});
}
FT_STATUS GetQueueStatus(FT_HANDLE h, uint32_t *rx) {
    const FT_STATUS s = record("GetQueueStatus", {num(h)});
    *rx = currentReceiveCount();
    return s;
}
FT_STATUS GetStatus(FT_HANDLE h, uint32_t *rx, uint32_t *tx, uint32_t *event) {
    const FT_STATUS s = record("GetStatus", {num(h)});
    *rx = currentReceiveCount();
    *tx = fake().sendCount;
    *event = fake().eventWord;
    return s;
}
FT_STATUS GetModemStatus(FT_HANDLE h, uint32_t *modem) {
    const FT_STATUS s = record("GetModemStatus", {num(h)});
    *modem = fake().modemStatus;
    return s;
}
FT_STATUS SetDtr(FT_HANDLE h) {
    return record("SetDtr", {num(h)});
}
FT_STATUS ClrDtr(FT_HANDLE h) {
    return record("ClrDtr", {num(h)});
}
FT_STATUS SetRts(FT_HANDLE h) {
    return record("SetRts", {num(h)});
}
FT_STATUS ClrRts(FT_HANDLE h) {
    return record("ClrRts", {num(h)});
}
FT_STATUS SetEventNotification(FT_HANDLE h, uint32_t mask, FT_EVENT event) {
    return record("SetEventNotification",
                  {num(h), num(mask), event ? QStringLiteral("event") : QStringLiteral("null")});
}

// Only its address is used: it gives EventCreate a non-null FT_EVENT. eventsOpen counts creates
// minus closes, so a test can see that no event stays open.
int eventToken;
FT_EVENT EventCreate() {
    record("EventCreate");
    ++fake().eventsOpen;
    return &eventToken;
}
uint32_t EventWait(FT_EVENT, uint32_t ms) {
    record("EventWait", {num(ms)});
    // Always reports a signal at once; the wait time is only recorded.
    return 1;
}
void EventClose(FT_EVENT) {
    record("EventClose");
    --fake().eventsOpen;
}

} // namespace

FakeBridgeApi &FakeBridgeApi::instance() {
    // One instance serves the whole test run; reset() overwrites it with a default-constructed
    // value.
    static FakeBridgeApi api;
    return api;
}

const FtFunctionTable &FakeBridgeApi::table() {
    // The initializer is positional, so its order must match FtFunctionTable's fields exactly.
    static const FtFunctionTable functions = {
        CreateDeviceInfoList,
        GetDeviceInfoList,
        OpenEx,
        Close,
        GetDeviceInfo,
        ResetDevice,
        CyclePort,
        SetBaudRate,
        SetDataCharacteristics,
        SetFlowControl,
        SetTimeouts,
        SetLatencyTimer,
        SetUSBParameters,
        Read,
        Write,
        Purge,
        GetQueueStatus,
        GetStatus,
        GetModemStatus,
        SetDtr,
        ClrDtr,
        SetRts,
        ClrRts,
        SetEventNotification,
        EventCreate,
        EventWait,
        EventClose,
    };
    return functions;
}

QStringList FakeBridgeApi::callsNamed(const QString &name) const {
    QStringList matching;
    for (const QString &call : calls) {
        // Matching on the name plus '(' keeps callsNamed("Set") from returning "SetDtr(42)".
        if (call.startsWith(name + QLatin1Char('(')))
            matching.append(call);
    }
    return matching;
}

ftdiDeviceNode makeNode(const QByteArray &serial, uint32_t type, uint32_t id) {
    // The node is zero-initialised and the strings are copied with size-1 limits, so both stay
    // terminated. The description is always "bridge".
    ftdiDeviceNode node{};
    node.deviceType = type;
    node.id = id;
    std::strncpy(node.serialNumber, serial.constData(), sizeof node.serialNumber - 1);
    std::strncpy(node.description, "bridge", sizeof node.description - 1);
    return node;
}
