/*
 * Searches for KX bridges by taking the wrapper's device list and keeping the serials that pass
 * isKxSerial in ListaPPDev, in list order, from slot 1. When the list cannot be taken, it starts
 * the driver installer and pumps UI events until the QProcess finished signal sets FlagaStop. An
 * empty first scan is retried once with a fresh list after two seconds. An open device is closed
 * before returning.
 */
#include "DeviceDiscovery.h"

#include "Clock.h"
#include "DeviceLinkState.h"
#include "FTDIchip.h"
#include "KxError.h"
#include "ProgressView.h"

#include <cstring>

namespace {

constexpr int installerPollMs = 100;
constexpr int secondListingDelayMs = 2000;

QByteArray serialOf(const ftdiDeviceNode &node) {
    // The serial array may be full with no terminator, so strnlen stops at its size.
    return QByteArray(node.serialNumber, int(strnlen(node.serialNumber, sizeof node.serialNumber)));
}

} // namespace

DeviceDiscovery::DeviceDiscovery(tftdichip &ftdi, DeviceLinkState &state, ProgressView &view, Clock &clock,
                                 QString installerProgram)
    : ftdi_(ftdi)
    , state_(state)
    , view_(view)
    , clock_(clock)
    , installerProgram_(std::move(installerProgram)) {
    // The connection lives only as long as the QProcess member, so the captured this stays valid.
    QObject::connect(&JvCreateProcFTDI, &QProcess::finished, &JvCreateProcFTDI,
                     [this](int exitCode) { JvCreateProcFTDITerminate(exitCode); });
}

bool DeviceDiscovery::isKxSerial(const QByteArray &serial) {
    // "PP1234" passes; "PP12" (only 4 characters) and "pp1234" do not.
    return serial.size() > 4 && serial.startsWith("PP");
}

void DeviceDiscovery::JvCreateProcFTDITerminate(int) {
    state_.FlagaStop = true;
}

void DeviceDiscovery::runInstaller() {
    // Cleared before the start so a stop left from an earlier run does not end the wait loop at
    // once.
    state_.FlagaStop = false;
    view_.setLabelVisible(ProgressLabel::LabelFTDI, true);
    JvCreateProcFTDI.start(installerProgram_, {});
    if (!JvCreateProcFTDI.waitForStarted()) {
        state_.FlagaStop = true;
        throw KxError(QStringLiteral("%1: %2").arg(installerProgram_, JvCreateProcFTDI.errorString()));
    }
    do {
        view_.processEvents();
        // The finished signal is only delivered through processEvents, so this loop must keep
        // pumping events.
        clock_.sleep(installerPollMs);
    } while (!state_.FlagaStop);
}

int DeviceDiscovery::scan(const ftdiDeviceNode *list, uint32_t count, int found) {
    for (uint32_t i = 0; i < count; ++i) {
        const QByteArray serial = serialOf(list[i]);
        // After a scan this holds the last listed bridge's serial, whether or not it is a KX one.
        state_.USBPortSerial = serial;
        view_.processEvents();
        // Bridges beyond the last slot are looked at but cannot be kept.
        if (isKxSerial(serial) && found < DeviceLinkState::slotCount)
            state_.ListaPPDev[size_t(++found)] = serial;
    }
    return found;
}

int DeviceDiscovery::SearchDevices() {
    uint32_t count = 0;
    pftdiDeviceList list = nullptr;
    if (!ftdi_.createDeviceInfoList(count, list))
        runInstaller();
    view_.setLabelVisible(ProgressLabel::LabelFTDI, false);
    view_.setLabelVisible(ProgressLabel::LabSearch, true);

    int found = scan(list, count, 0);
    if (found == 0) {
        clock_.sleep(secondListingDelayMs);
        ftdi_.destroyDeviceInfoList(list);
        // A second failure is treated as an empty list.
        if (!ftdi_.createDeviceInfoList(count, list))
            count = 0;
        found = scan(list, count, 0);
    }
    ftdi_.destroyDeviceInfoList(list);
    // Leaves the wrapper closed so the caller opens the chosen bridge itself.
    if (ftdi_.fconnected)
        ftdi_.closeDevice();
    return found;
}
