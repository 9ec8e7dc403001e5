#pragma once

#include "ConnectionDiagnosis.h"
#include "ProgressView.h"

#include <QByteArray>
#include <optional>

class Clock;
class CommandExchange;
class ConnectionDiagnostics;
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
    static constexpr int settleAfterOpenMs = 100;

    DeviceImport(tftdichip &ftdi, DeviceLinkState &state, DeviceDiscovery &discovery,
                 CommandExchange &exchange, ImportStoreSink &store, ImportView &view, Clock &clock);

    // Runs one import. Returns false at once, doing nothing, while an import is already running
    // (the window keeps handling messages during an import, so START can be pressed again).
    // Errors of the store's object call and of the wrapper propagate as KxError.
    bool run();
    bool isRunning() const { return running_; }
    // When set, an import that finds no device asks it why and shows the answer.
    void setDiagnostics(const ConnectionDiagnostics *diagnostics) { diagnostics_ = diagnostics; }

private:
    void importFromDevice();
    void downloadObjects(const QByteArray &listReply, int kind);
    // The results reply of one object and how far it has been stored.
    struct PendingResults {
        QByteArray reply;
        int idob = 0;
        qsizetype next = 0;
    };
    // Stores the next pending result; false when none is left.
    bool storeNextResult(PendingResults &pending);
    // Shows a failure line for two seconds before the window goes away.
    void showFailure(ProgressLabel failure);
    // triedSerial: the bridge that did not identify itself, empty when none was found.
    void diagnoseNotFound(const QByteArray &triedSerial);

    tftdichip &ftdi_;
    DeviceLinkState &state_;
    DeviceDiscovery &discovery_;
    CommandExchange &exchange_;
    ImportStoreSink &store_;
    ImportView &view_;
    Clock &clock_;
    bool running_ = false;
    const ConnectionDiagnostics *diagnostics_ = nullptr;
    std::optional<ConnectionDiagnosis> notFound_;
};
