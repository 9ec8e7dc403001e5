#pragma once

#include "DeviceReplies.h"
#include "ImportCounts.h"
#include "ProgressView.h"

#include <QByteArray>
#include <optional>

class Clock;
class CommandExchange;
class DeviceDiscovery;
class ImportStoreSink;
class ImportView;
class tftdichip;
struct DeviceLinkState;

// The START button's work: find the KX device, open and configure its bridge, identify the
// device, then download its objects and every object's results into the store.
class DeviceImport {
public:
    static constexpr int statusStayMs = 2000;
    // A status line stays in steps of this length, with messages handled after each, so that
    // it is painted whatever the window system waits for.
    static constexpr int stayStepMs = 50;
    static constexpr int settleAfterOpenMs = 100;

    DeviceImport(tftdichip &ftdi, DeviceLinkState &state, DeviceDiscovery &discovery,
                 CommandExchange &exchange, ImportStoreSink &store, ImportView &view, Clock &clock);

    // Runs one import. Returns false at once, doing nothing, while an import is already running
    // (the window keeps handling messages during an import, so START can be pressed again).
    // Errors of the store's object call and of the wrapper propagate as KxError.
    bool run();
    bool isRunning() const { return running_; }
    // Asks a running import to end at its next safe point: before the next object is asked
    // for, with everything already received stored. It then ends without closing lines.
    void requestStop();
    bool stopRequested() const { return stopRequested_; }
    // What the last import read and how it ended.
    const ImportCounts &counts() const { return counts_; }

private:
    void importFromDevice();
    // Opens the accepted bridges in turn and returns the first device that identifies itself.
    std::optional<DeviceReplies::Identification> identifyFirstAnswering(int bridgesFound);
    void openAndConfigureBridge();
    void downloadObjects(const QByteArray &listReply, int kind);
    // The lines that close an import that did not go as planned.
    void showClosingLines(int kind);
    // The results reply of one object and how far it has been stored.
    struct PendingResults {
        QByteArray reply;
        int idob = 0;
        qsizetype next = 0;
    };
    // Stores the next pending result; false when none is left.
    bool storeNextResult(PendingResults &pending);
    // Shows one status line for two seconds (the window goes away afterwards).
    void showFailure(ProgressLabel failure);
    void stayOnScreen();

    tftdichip &ftdi_;
    DeviceLinkState &state_;
    DeviceDiscovery &discovery_;
    CommandExchange &exchange_;
    ImportStoreSink &store_;
    ImportView &view_;
    Clock &clock_;
    bool running_ = false;
    bool stopRequested_ = false;
    ImportCounts counts_;
};
