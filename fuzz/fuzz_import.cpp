// libFuzzer target: the whole import fed with arbitrary device replies.
//
// Input layout: 2 bytes identification length, 2 bytes object-list length (little-endian), then
// the identification reply, the object-list reply, and the rest as the reply to every results
// command. The bridge is a stand-in that answers each command with its part; time is virtual.

#include "Clock.h"
#include "CommandExchange.h"
#include "DeviceDiscovery.h"
#include "DeviceImport.h"
#include "DeviceLinkState.h"
#include "FTDIchip.h"
#include "ImportStoreSink.h"
#include "ImportView.h"

#include <QByteArray>
#include <cstring>

namespace {

// Holds the replies cut from the current input. write chooses which one becomes `current`, and
// read and queue then report that one.
struct Replies {
    QByteArray identification;
    QByteArray list;
    QByteArray results;
    QByteArray current;
} replies;

// Every stubbed driver call reports success.
FT_STATUS ok() {
    return FT_OK;
}
FT_STATUS listCount(uint32_t *count) {
    *count = 1;
    return ok();
}
FT_STATUS listNodes(ftdiDeviceNode *nodes, uint32_t *count) {
    std::memset(nodes, 0, sizeof *nodes);
    // The single listed bridge has a serial that begins with "PP", like the simulator's bridges.
    std::strcpy(nodes->serialNumber, "PP000001");
    *count = 1;
    return ok();
}
FT_STATUS open(const char *, uint32_t, FT_HANDLE *handle) {
    *handle = 1;
    return ok();
}
FT_STATUS handleOnly(FT_HANDLE) {
    return ok();
}
FT_STATUS info(FT_HANDLE, uint32_t *, uint32_t *, char *, char *, void *) {
    return ok();
}
FT_STATUS baud(FT_HANDLE, uint32_t) {
    return ok();
}
FT_STATUS data(FT_HANDLE, uint8_t, uint8_t, uint8_t) {
    return ok();
}
FT_STATUS flow(FT_HANDLE, uint16_t, uint8_t, uint8_t) {
    return ok();
}
FT_STATUS twoNumbers(FT_HANDLE, uint32_t, uint32_t) {
    return ok();
}
FT_STATUS latency(FT_HANDLE, uint8_t) {
    return ok();
}
// Copies from the start of `current` without consuming it. Every read after one command sees the
// same bytes again until the next write changes `current`.
FT_STATUS read(FT_HANDLE, void *buffer, uint32_t toRead, uint32_t *got) {
    *got = std::min<uint32_t>(toRead, uint32_t(replies.current.size()));
    std::memcpy(buffer, replies.current.constData(), *got);
    return ok();
}
FT_STATUS write(FT_HANDLE, const void *buffer, uint32_t toWrite, uint32_t *written) {
    // The first command byte picks the reply: 'I' gets the identification and 'L' the object list.
    // Anything else, including an empty write, gets the results bytes, so each "M"+index command
    // is answered identically.
    const char command = toWrite > 0 ? *static_cast<const char *>(buffer) : 0;
    replies.current = command == 'I'   ? replies.identification
                      : command == 'L' ? replies.list
                                       : replies.results;
    *written = toWrite;
    return ok();
}
FT_STATUS purge(FT_HANDLE, uint32_t) {
    return ok();
}
FT_STATUS queue(FT_HANDLE, uint32_t *count) {
    *count = uint32_t(replies.current.size());
    return ok();
}
FT_STATUS status(FT_HANDLE, uint32_t *rx, uint32_t *tx, uint32_t *word) {
    *rx = *tx = *word = 0;
    return ok();
}
FT_STATUS modem(FT_HANDLE, uint32_t *word) {
    *word = 0;
    return ok();
}
FT_STATUS notify(FT_HANDLE, uint32_t, FT_EVENT) {
    return ok();
}
FT_EVENT eventCreate() {
    return nullptr;
}
uint32_t eventWait(FT_EVENT, uint32_t) {
    // Returns at once, so no event wait takes real time.
    return 1;
}
void eventClose(FT_EVENT) {}

// Entries are positional in FtFunctionTable's order. handleOnly and twoNumbers fill several slots
// whose signatures match, so shifting one entry binds a stub to the wrong call.
const FtFunctionTable functions = {listCount,   listNodes,  open,       handleOnly, info,       handleOnly,
                                   handleOnly,  baud,       data,       flow,       twoNumbers, latency,
                                   twoNumbers,  read,       write,      purge,      queue,      status,
                                   modem,       handleOnly, handleOnly, handleOnly, handleOnly, notify,
                                   eventCreate, eventWait,  eventClose};

// sleep only advances `elapsed`, so every delay and timeout in the import passes instantly and
// identically on each run. now() starts at the epoch in UTC.
class VirtualClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(elapsed, Qt::UTC); }
    void sleep(int milliseconds) override { elapsed += milliseconds; }
    qint64 elapsed = 0;
};

class CountingStore : public ImportStoreSink {
public:
    // Gives the objects keys 1, 2, 3 in order of storing.
    int storeObject(int, int, const QString &) override { return ++objects; }
    void storeResult(int, const QDateTime &when, float, int) override {
        // A result whose timestamp is invalid reaching the store aborts the process, which
        // libFuzzer records as a crash for this input.
        if (!when.isValid())
            __builtin_trap();
        ++results;
    }
    int objects = 0;
    int results = 0;
};

class QuietView : public ImportView {
public:
    void setLabelVisible(ProgressLabel, bool) override {}
    void processEvents() override {}
    void showProgressWindow() override {}
    void hideProgressWindow() override {}
    void setProgress(int) override {}
    void setBusyCursor(bool) override {}
    void setDeviceIdentified(bool) override {}
    void showDeviceIdentity(const QByteArray &, const QByteArray &) override {}
    void setDeviceKind(int) override {}
    void finishImport(int) override {}
    // Answers true for any kind.
    bool kindIsShown(int) const override { return true; }
    void reportCounts(const ImportCounts &) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
    // Inputs shorter than the four length bytes are skipped.
    if (size < 4)
        return 0;
    const auto *bytes = reinterpret_cast<const char *>(input);
    const qsizetype body = qsizetype(size) - 4;
    // Both lengths are clamped to the bytes that remain. For example, 10 bytes with a header of FF
    // FF FF FF give a 6-byte identification, an empty list and empty results.
    const qsizetype identificationLength = std::min<qsizetype>(input[0] | (input[1] << 8), body);
    const qsizetype listLength = std::min<qsizetype>(input[2] | (input[3] << 8), body - identificationLength);
    replies.identification = QByteArray(bytes + 4, identificationLength);
    replies.list = QByteArray(bytes + 4 + identificationLength, listLength);
    replies.results =
        QByteArray(bytes + 4 + identificationLength + listLength, body - identificationLength - listLength);

    // Everything below is built anew for each input. Only `replies` is global, and it was
    // overwritten above.
    tftdichip chip(functions);
    DeviceLinkState state;
    QuietView view;
    VirtualClock clock;
    CountingStore store;
    DeviceDiscovery discovery(chip, state, view, clock, QString());
    CommandExchange exchange(chip, clock);
    DeviceImport import(chip, state, discovery, exchange, store, view, clock);
    import.run();
    // Each object can yield at most one result per 9 bytes of results reply. With 2 objects and 20
    // result bytes, more than 4 stored results trap.
    if (store.results > store.objects * int(replies.results.size() / 9))
        __builtin_trap();
    return 0;
}
