/*
 * Serves a C device API from Linux ttys. FT_CreateDeviceInfoList takes a snapshot of the attached
 * bridges, FT_GetDeviceInfoList copies that snapshot into the caller's nodes, and FT_OpenEx opens
 * a matching tty and files it under a new handle. One process-wide table, guarded by one mutex,
 * holds the snapshot, the open bridges and the next handle. Handle-based calls look up the bridge
 * under the lock, then work on its port with the lock released. The shared pointer they hold keeps
 * the bridge alive until the call ends, even if FT_Close removes it meanwhile. Event objects are
 * created by the caller, armed per handle and must be closed by the caller.
 */
#include "BridgeApi.h"

#include "BridgeEnumerator.h"
#include "BridgeEvent.h"
#include "TtyPort.h"

#include <QList>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sys/ioctl.h>

namespace {

// The list node's field sizes, used to match names that were cut to fit a node.
constexpr int serialFieldSize = int(sizeof(ftdiDeviceNode::serialNumber));
constexpr int descriptionFieldSize = int(sizeof(ftdiDeviceNode::description));

// One opened tty together with the details it was found by; the port lives as long as the last
// shared pointer to this object.
struct OpenBridge {
    BridgeInfo info;
    TtyPort port;
};

// Process-wide state of the API: the list taken by the last FT_CreateDeviceInfoList and the open
// bridges by handle. Calls come from the user-interface thread and from event threads.
struct BridgeTable {
    std::mutex mutex;
    QList<BridgeInfo> listed;
    std::map<FT_HANDLE, std::shared_ptr<OpenBridge>> open;
    // Starts at 1 so that 0 can mean no handle, which handleOfTty and the node's flags rely on.
    FT_HANDLE nextHandle = 1;
};

BridgeTable &table() {
    static BridgeTable instance;
    return instance;
}

// Returns a shared pointer, or null for an unknown handle (0 included), so the bridge outlives its
// removal from the map for the caller's call.
std::shared_ptr<OpenBridge> bridgeFor(FT_HANDLE handle) {
    BridgeTable &t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    const auto found = t.open.find(handle);
    return found == t.open.end() ? nullptr : found->second;
}

// A linear search of the open bridges by tty path; it returns 0 when no handle of this process has
// that tty open.
FT_HANDLE handleOfTty(const QString &ttyPath) {
    BridgeTable &t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    for (const auto &entry : t.open) {
        if (entry.second->info.ttyPath == ttyPath)
            return entry.first;
    }
    return 0;
}

// Copies text into a fixed zero-terminated field, cut to fit.
void copyText(char *field, size_t fieldSize, const QByteArray &text) {
    // Keeps one byte for the terminator and zeroes the rest of the field; for example, a 20-byte
    // text in a 17-byte field keeps 16 bytes followed by zeros. The field size must be at least 1.
    const size_t length = std::min(fieldSize - 1, size_t(text.size()));
    std::memcpy(field, text.constData(), length);
    std::memset(field + length, 0, fieldSize - length);
}

// The shared path of the per-handle calls: an unknown handle gives FT_INVALID_HANDLE, and
// otherwise the operation's status is returned unchanged.
template <typename Operation> FT_STATUS onBridge(FT_HANDLE handle, Operation operation) {
    const std::shared_ptr<OpenBridge> bridge = bridgeFor(handle);
    if (!bridge)
        return FT_INVALID_HANDLE;
    return operation(bridge->port);
}

} // namespace

extern "C" {

FT_STATUS FT_CreateDeviceInfoList(uint32_t *deviceCount) {
    if (!deviceCount)
        return FT_INVALID_PARAMETER;
    // Enumerates outside the lock, so a slow scan does not hold up the other calls.
    const QList<BridgeInfo> bridges = BridgeEnumerator::attachedBridges();
    BridgeTable &t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    // Replaces the snapshot; later FT_GetDeviceInfoList calls read this list and do not scan
    // again.
    t.listed = bridges;
    *deviceCount = uint32_t(bridges.size());
    return FT_OK;
}

FT_STATUS FT_GetDeviceInfoList(ftdiDeviceNode *list, uint32_t *deviceCount) {
    if (!list || !deviceCount)
        return FT_INVALID_PARAMETER;
    // Works on a copy of the snapshot taken under the lock, because handleOfTty below takes the
    // same mutex and std::mutex is not recursive.
    QList<BridgeInfo> listed;
    {
        std::lock_guard<std::mutex> lock(table().mutex);
        listed = table().listed;
    }
    // Fills no more nodes than the caller has room for: with room for 2 and 3 bridges listed, 2
    // nodes are filled and *deviceCount becomes 2.
    const uint32_t count = std::min(*deviceCount, uint32_t(listed.size()));
    for (uint32_t i = 0; i < count; ++i) {
        const BridgeInfo &info = listed.at(int(i));
        ftdiDeviceNode &node = list[i];
        const FT_HANDLE handle = handleOfTty(info.ttyPath);
        node.flags = handle ? 1u : 0u; // bit 0: opened by this process
        node.deviceType = info.deviceType;
        node.id = info.id;
        node.locid = info.locid;
        copyText(node.serialNumber, sizeof node.serialNumber, info.serial);
        copyText(node.description, sizeof node.description, info.description);
        node.ftHandle = handle;
    }
    *deviceCount = count;
    return FT_OK;
}

FT_STATUS FT_OpenEx(const char *arg, uint32_t flags, FT_HANDLE *handle) {
    if (!handle)
        return FT_INVALID_PARAMETER;
    // Only opening by serial number or by description is served; other modes report not found
    // rather than a parameter error.
    if (!arg || (flags != FT_OPEN_BY_SERIAL_NUMBER && flags != FT_OPEN_BY_DESCRIPTION))
        return FT_DEVICE_NOT_FOUND;
    const QByteArray wanted(arg);
    const QList<BridgeInfo> bridges = BridgeEnumerator::attachedBridges();
    // Scans afresh instead of using the snapshot, so a bridge attached since the last list can
    // still be opened.
    const auto match = std::find_if(bridges.begin(), bridges.end(), [&](const BridgeInfo &info) {
        // Callers know a bridge by the text its list node shows, which may be cut to fit.
        if (flags == FT_OPEN_BY_SERIAL_NUMBER)
            return info.serial == wanted || info.serial.left(serialFieldSize - 1) == wanted;
        return info.description == wanted || info.description.left(descriptionFieldSize - 1) == wanted;
    });
    if (match == bridges.end())
        return FT_DEVICE_NOT_FOUND;
    auto bridge = std::make_shared<OpenBridge>();
    bridge->info = *match;
    // A non-zero status from the port is passed back as it is, and nothing is stored in the table.
    if (const FT_STATUS status = bridge->port.open(match->ttyPath))
        return status;
    BridgeTable &t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    *handle = t.nextHandle++;
    if (t.nextHandle == 0)
        t.nextHandle = 1;
    t.open[*handle] = bridge;
    return FT_OK;
}

FT_STATUS FT_Close(FT_HANDLE handle) {
    // Removes the entry under the lock and closes the port after releasing it, so a slow close
    // does not hold up the other calls.
    std::shared_ptr<OpenBridge> bridge;
    {
        BridgeTable &t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        const auto found = t.open.find(handle);
        if (found == t.open.end())
            return FT_INVALID_HANDLE;
        bridge = found->second;
        t.open.erase(found);
    }
    bridge->port.close();
    return FT_OK;
}

// A null output pointer is skipped; the text buffers are filled as 17-byte and 65-byte
// zero-terminated fields.
FT_STATUS FT_GetDeviceInfo(FT_HANDLE handle, uint32_t *deviceType, uint32_t *id, char *serialNumber17,
                           char *description65, void *) {
    const std::shared_ptr<OpenBridge> bridge = bridgeFor(handle);
    if (!bridge)
        return FT_INVALID_HANDLE;
    if (deviceType)
        *deviceType = bridge->info.deviceType;
    if (id)
        *id = bridge->info.id;
    if (serialNumber17)
        copyText(serialNumber17, 17, bridge->info.serial);
    if (description65)
        copyText(description65, 65, bridge->info.description);
    return FT_OK;
}

FT_STATUS FT_ResetDevice(FT_HANDLE handle) {
    return onBridge(handle, [](TtyPort &port) { return port.reset(); });
}

// A tty cannot make its USB device re-enumerate.
FT_STATUS FT_CyclePort(FT_HANDLE handle) {
    return onBridge(handle, [](TtyPort &) { return FT_STATUS(FT_NOT_SUPPORTED); });
}

FT_STATUS FT_SetBaudRate(FT_HANDLE handle, uint32_t bitsPerSecond) {
    return onBridge(handle, [&](TtyPort &port) { return port.setBaudRate(bitsPerSecond); });
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, uint8_t wordLength, uint8_t stopBits, uint8_t parity) {
    return onBridge(handle,
                    [&](TtyPort &port) { return port.setDataCharacteristics(wordLength, stopBits, parity); });
}

FT_STATUS FT_SetFlowControl(FT_HANDLE handle, uint16_t flowControl, uint8_t xonChar, uint8_t xoffChar) {
    return onBridge(handle,
                    [&](TtyPort &port) { return port.setFlowControl(flowControl, xonChar, xoffChar); });
}

FT_STATUS FT_SetTimeouts(FT_HANDLE handle, uint32_t readTimeout, uint32_t writeTimeout) {
    // setTimeouts reports no status, so any known handle gives FT_OK.
    return onBridge(handle, [&](TtyPort &port) {
        port.setTimeouts(readTimeout, writeTimeout);
        return FT_STATUS(FT_OK);
    });
}

FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, uint8_t millisecs) {
    return onBridge(handle, [&](TtyPort &port) { return port.setLatencyTimer(millisecs); });
}

// Transfer sizes belong to the USB layer below the tty; any size is accepted.
FT_STATUS FT_SetUSBParameters(FT_HANDLE handle, uint32_t, uint32_t) {
    return onBridge(handle, [](TtyPort &) { return FT_STATUS(FT_OK); });
}

FT_STATUS FT_Read(FT_HANDLE handle, void *buffer, uint32_t bytesToRead, uint32_t *bytesRead) {
    // A null buffer is accepted only for a zero-length read; *bytesRead is zeroed before the
    // handle lookup, so it reads 0 when the handle is unknown.
    if (!bytesRead || (!buffer && bytesToRead > 0))
        return FT_INVALID_PARAMETER;
    *bytesRead = 0;
    return onBridge(handle, [&](TtyPort &port) { return port.read(buffer, bytesToRead, bytesRead); });
}

FT_STATUS FT_Write(FT_HANDLE handle, const void *buffer, uint32_t bytesToWrite, uint32_t *bytesWritten) {
    // Same checks as FT_Read: *bytesWritten reads 0 unless the port reports bytes written.
    if (!bytesWritten || (!buffer && bytesToWrite > 0))
        return FT_INVALID_PARAMETER;
    *bytesWritten = 0;
    return onBridge(handle, [&](TtyPort &port) { return port.write(buffer, bytesToWrite, bytesWritten); });
}

FT_STATUS FT_Purge(FT_HANDLE handle, uint32_t mask) {
    return onBridge(handle, [&](TtyPort &port) { return port.purge(mask); });
}

FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, uint32_t *receiveCount) {
    if (!receiveCount)
        return FT_INVALID_PARAMETER;
    return onBridge(handle, [&](TtyPort &port) { return port.receiveQueue(receiveCount); });
}

FT_STATUS FT_GetStatus(FT_HANDLE handle, uint32_t *receiveCount, uint32_t *sendCount, uint32_t *eventWord) {
    if (!receiveCount || !sendCount || !eventWord)
        return FT_INVALID_PARAMETER;
    // Stops at the first failing query, and the outputs not yet reached keep the values they had.
    return onBridge(handle, [&](TtyPort &port) {
        if (const FT_STATUS status = port.receiveQueue(receiveCount))
            return status;
        if (const FT_STATUS status = port.sendQueue(sendCount))
            return status;
        return port.eventWord(eventWord);
    });
}

FT_STATUS FT_GetModemStatus(FT_HANDLE handle, uint32_t *modemStatus) {
    if (!modemStatus)
        return FT_INVALID_PARAMETER;
    return onBridge(handle, [&](TtyPort &port) { return port.modemStatus(modemStatus); });
}

FT_STATUS FT_SetDtr(FT_HANDLE handle) {
    // Raises DTR through the tty's modem-control bits; the Clr call lowers it, and the two Rts
    // calls do the same for RTS.
    return onBridge(handle, [](TtyPort &port) { return port.changeModemLines(TIOCM_DTR, true); });
}

FT_STATUS FT_ClrDtr(FT_HANDLE handle) {
    return onBridge(handle, [](TtyPort &port) { return port.changeModemLines(TIOCM_DTR, false); });
}

FT_STATUS FT_SetRts(FT_HANDLE handle) {
    return onBridge(handle, [](TtyPort &port) { return port.changeModemLines(TIOCM_RTS, true); });
}

FT_STATUS FT_ClrRts(FT_HANDLE handle) {
    return onBridge(handle, [](TtyPort &port) { return port.changeModemLines(TIOCM_RTS, false); });
}

FT_STATUS FT_SetEventNotification(FT_HANDLE handle, uint32_t mask, FT_EVENT event) {
    auto *bridgeEvent = static_cast<BridgeEvent *>(event);
    // Accepts only masks 1, 2 and 3, that is either notification bit alone or both together; 0 and
    // any higher bit are rejected before the handle is looked up.
    if (!bridgeEvent || mask == 0 || mask > 3)
        return FT_INVALID_PARAMETER;
    return onBridge(handle, [&](TtyPort &port) {
        // Arms the event on the tty's file descriptor; if arming fails, the call returns
        // FT_IO_ERROR.
        return bridgeEvent->arm(port.fd(), mask) ? FT_STATUS(FT_OK) : FT_STATUS(FT_IO_ERROR);
    });
}

FT_EVENT FT_EventCreate() {
    auto event = std::make_unique<BridgeEvent>();
    // An event whose setup failed is destroyed here and null is returned; otherwise the caller
    // owns the event until FT_EventClose.
    return event->valid() ? event.release() : nullptr;
}

uint32_t FT_EventWait(FT_EVENT event, uint32_t timeoutMs) {
    // A null event reports 1, the same value as a timeout, since the wait result has only two
    // values.
    if (!event)
        return 1;
    return static_cast<BridgeEvent *>(event)->wait(timeoutMs) ? 0 : 1;
}

void FT_EventClose(FT_EVENT event) {
    // Deleting null does nothing, so closing the null returned by a failed FT_EventCreate is
    // harmless.
    delete static_cast<BridgeEvent *>(event);
}

} // extern "C"
