#include "DeviceImport.h"

#include "Clock.h"
#include "CommandExchange.h"
#include "ConnectionDiagnostics.h"
#include "ConnectionLostError.h"
#include "DeviceDiscovery.h"
#include "DeviceLinkState.h"
#include "FTDIchip.h"
#include "ImportStoreSink.h"
#include "ImportView.h"

namespace {

const QByteArray identifyCommand("I\r");
const QByteArray listCommand("L\r");

QByteArray resultsCommand(char indexByte) {
    QByteArray command("M");
    command.append(indexByte);
    command.append('\r');
    return command;
}

// Whatever way the import ends, the progress window goes and the pointer comes back.
class ImportWindowGuard {
public:
    explicit ImportWindowGuard(ImportView &view)
        : view_(view) {}
    ~ImportWindowGuard() {
        if (busy_)
            view_.setBusyCursor(false);
        view_.hideProgressWindow();
    }
    void busy() {
        view_.setBusyCursor(true);
        busy_ = true;
    }

private:
    ImportView &view_;
    bool busy_ = false;
};

class RunningFlag {
public:
    explicit RunningFlag(bool &flag)
        : flag_(flag) {
        flag_ = true;
    }
    ~RunningFlag() { flag_ = false; }

private:
    bool &flag_;
};

} // namespace

DeviceImport::DeviceImport(tftdichip &ftdi, DeviceLinkState &state, DeviceDiscovery &discovery,
                           CommandExchange &exchange, ImportStoreSink &store, ImportView &view, Clock &clock)
    : ftdi_(ftdi)
    , state_(state)
    , discovery_(discovery)
    , exchange_(exchange)
    , store_(store)
    , view_(view)
    , clock_(clock) {}

bool DeviceImport::run() {
    if (running_)
        return false;
    RunningFlag running(running_);
    stopRequested_ = false;
    counts_ = {};
    notFound_.reset();
    importFromDevice();
    // Not while the program is closing: the window goes at once.
    if (notFound_ && !stopRequested_)
        view_.showConnectionProblem(*notFound_);
    return true;
}

void DeviceImport::diagnoseNotFound(const QByteArray &triedSerial) {
    if (!diagnostics_)
        return;
    // Our own exclusive hold on the bridge would read as another program's.
    if (ftdi_.fconnected)
        ftdi_.closeDevice();
    notFound_ = diagnostics_->diagnose(triedSerial);
}

void DeviceImport::requestStop() {
    if (running_)
        stopRequested_ = true;
}

void DeviceImport::stayOnScreen() {
    for (int stayed = 0; stayed < statusStayMs && !stopRequested_; stayed += stayStepMs) {
        view_.processEvents();
        clock_.sleep(stayStepMs);
    }
}

void DeviceImport::showFailure(ProgressLabel failure) {
    view_.setLabelVisible(failure, true);
    stayOnScreen();
}

void DeviceImport::importFromDevice() {
    view_.setLabelVisible(ProgressLabel::LabNodevice, false);
    view_.setLabelVisible(ProgressLabel::LabImport, false);
    view_.setLabelVisible(ProgressLabel::LabError, false);
    view_.setLabelVisible(ProgressLabel::LabLost, false);
    view_.setLabelVisible(ProgressLabel::LabSkipped, false);
    view_.setLabelVisible(ProgressLabel::LabKindUnknown, false);
    view_.setLabelVisible(ProgressLabel::LabSearch, true);
    view_.setLabelVisible(ProgressLabel::LabelFTDI, false);
    view_.setProgress(0);
    view_.showProgressWindow();
    view_.processEvents();
    // The window also goes when the search itself fails (driver installer not startable).
    ImportWindowGuard guard(view_);

    const int found = discovery_.SearchDevices();
    view_.setLabelVisible(ProgressLabel::LabSearch, true);
    view_.setDeviceIdentified(false);
    if (found == 0) {
        view_.setLabelVisible(ProgressLabel::LabSearch, false);
        diagnoseNotFound({});
        showFailure(ProgressLabel::LabNodevice);
        return;
    }

    guard.busy();
    const auto device = identifyFirstAnswering(found);
    view_.setLabelVisible(ProgressLabel::LabSearch, false);
    view_.processEvents();
    if (!device) {
        if (!stopRequested_) {
            // One bridge tried: that one is looked at; several: every port is.
            diagnoseNotFound(found == 1 ? state_.USBPortSerial : QByteArray());
            showFailure(ProgressLabel::LabNodevice);
        }
        return;
    }

    view_.setLabelVisible(ProgressLabel::LabImport, true);
    view_.processEvents();
    view_.setDeviceIdentified(true);
    view_.showDeviceIdentity(device->serialNumber, device->firmware);
    view_.setDeviceKind(device->kind);
    view_.processEvents();
    view_.setProgress(60);
    if (stopRequested_) {
        counts_.stoppedByClose = true;
        view_.reportCounts(counts_);
        return;
    }

    const QByteArray listReply = exchange_.SendCommand(listCommand, 0);
    view_.processEvents();
    if (!DeviceReplies::objectListComplete(listReply.constData(), listReply.size())) {
        view_.reportCounts(counts_);
        view_.setLabelVisible(ProgressLabel::LabImport, false);
        if (!stopRequested_)
            showFailure(ProgressLabel::LabError);
        view_.setDeviceIdentified(false);
        return;
    }

    store_.beforeStoring(device->serialNumber);
    view_.setProgress(80);
    downloadObjects(listReply, device->kind);
    view_.setProgress(100);
    view_.reportCounts(counts_);
    // The program is closing: what was received is stored, and the window goes at once.
    if (stopRequested_)
        return;
    if (counts_.connectionLost)
        view_.setDeviceIdentified(false);
    showClosingLines(device->kind);
    view_.finishImport(device->kind);
}

std::optional<DeviceReplies::Identification> DeviceImport::identifyFirstAnswering(int bridgesFound) {
    // A bridge that stays silent or answers wrongly may hide a working device behind it.
    for (int slot = 1; slot <= bridgesFound && slot <= DeviceLinkState::slotCount; ++slot) {
        if (stopRequested_)
            break;
        state_.USBPortSerial = state_.ListaPPDev[size_t(slot)];
        if (ftdi_.fconnected)
            ftdi_.closeDevice();
        view_.processEvents();
        openAndConfigureBridge();
        const QByteArray identification =
            exchange_.SendCommand(identifyCommand, int(DeviceReplies::identificationMinimum));
        auto device = DeviceReplies::parseIdentification(identification.constData(), identification.size());
        if (device)
            return device;
    }
    return std::nullopt;
}

void DeviceImport::openAndConfigureBridge() {
    ftdi_.openDeviceBySerial(state_.USBPortSerial);
    ftdi_.resetDevice();
    ftdi_.setBaudRate(fBaud115200);
    ftdi_.setDataCharacteristics(fBits8, fStopBits1, fParityNone);
    ftdi_.setLatencyTimer(2);
    ftdi_.api().SetUSBParameters(ftdi_.fhandle, 16, 16);
    ftdi_.setFlowControl(fFlowNone, 0, 0);
    ftdi_.setTimeouts(5, 5);
    clock_.sleep(settleAfterOpenMs);
}

void DeviceImport::showClosingLines(int kind) {
    QList<ProgressLabel> lines;
    if (counts_.connectionLost)
        lines << ProgressLabel::LabLost;
    if (counts_.resultsImpossible > 0 || counts_.objectsWithoutResults > 0)
        lines << ProgressLabel::LabSkipped;
    if (!view_.kindIsShown(kind))
        lines << ProgressLabel::LabKindUnknown;
    for (ProgressLabel line : lines) {
        if (stopRequested_)
            return;
        view_.setLabelVisible(ProgressLabel::LabImport, false);
        view_.setLabelVisible(ProgressLabel::LabLost, false);
        view_.setLabelVisible(ProgressLabel::LabSkipped, false);
        showFailure(line);
    }
}

void DeviceImport::downloadObjects(const QByteArray &listReply, int kind) {
    // One object's results are stored while the next object's reply is awaited: the reply rule
    // keeps the line idle for over a second per object, and each stored result is a commit of
    // its own. Whatever is pending is stored before the import goes on without a reply to wait
    // for, and before a failure ends it.
    PendingResults pending;
    exchange_.setWorkWhileWaiting([this, &pending] { return storeNextResult(pending); });
    try {
        const qsizetype records = listReply.size() / DeviceReplies::objectRecordSize;
        for (qsizetype i = 0; i < records; ++i) {
            if (stopRequested_) {
                counts_.stoppedByClose = true;
                break;
            }
            const char *record = listReply.constData() + i * DeviceReplies::objectRecordSize;
            const auto object = DeviceReplies::decodeObjectRecord(record, DeviceReplies::objectRecordSize);
            const int idob = store_.storeObject(kind, object->indexOnDevice, object->name);
            ++counts_.objectsRead;
            const QByteArray resultsReply = exchange_.SendCommand(resultsCommand(object->indexByte), 0);
            // The whole records of a reply cut short by a lost line are still stored; the
            // objects after it are left for the next import.
            const bool lineLost = exchange_.lineLost();
            view_.processEvents();
            while (storeNextResult(pending)) {
            }
            pending = PendingResults{resultsReply, idob, 0};
            counts_.resultsRead += int(resultsReply.size() / DeviceReplies::resultRecordSize);
            if (lineLost) {
                counts_.connectionLost = true;
                break;
            }
            ++counts_.objectsComplete;
            if (resultsReply.isEmpty())
                ++counts_.objectsWithoutResults;
        }
        while (storeNextResult(pending)) {
        }
    } catch (...) {
        exchange_.setWorkWhileWaiting({});
        while (storeNextResult(pending)) {
        }
        throw;
    }
    exchange_.setWorkWhileWaiting({});
}

bool DeviceImport::storeNextResult(PendingResults &pending) {
    const qsizetype records = pending.reply.size() / DeviceReplies::resultRecordSize;
    if (pending.next >= records)
        return false;
    const char *record = pending.reply.constData() + pending.next * DeviceReplies::resultRecordSize;
    ++pending.next;
    const auto result = DeviceReplies::decodeResultRecord(record, DeviceReplies::resultRecordSize);
    if (!result) {
        ++counts_.resultsImpossible;
        return true;
    }
    // A result the store refuses is lost on its own, counted and logged with the store's reason;
    // the rest still counts. A database server gone away ends the import: the rest of the results
    // cannot be stored either.
    try {
        store_.storeResult(pending.idob, result->when, result->value, result->dane3);
    } catch (const ConnectionLostError &) {
        pending.next = records;
        throw;
    } catch (const KxError &refusal) {
        if (counts_.resultsRefused++ == 0)
            counts_.firstRefusal = refusal.message();
        qWarning("result of %s (record %d) of object %d not stored: %s",
                 qPrintable(result->when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))), result->dane3,
                 pending.idob, qPrintable(refusal.message()));
    }
    return true;
}
