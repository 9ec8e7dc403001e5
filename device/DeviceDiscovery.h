#pragma once

#include "FTDItypes.h"

#include <QProcess>
#include <QString>

class Clock;
class ProgressView;
class tftdichip;
struct DeviceLinkState;

// Finds the attached USB bridges whose serial number marks them as KX devices, running the
// bridge driver installer first when the bridge list cannot be taken at all.
class DeviceDiscovery {
public:
    // The driver set-up: beside the program's files in a program folder, in lib/kx-data/ when
    // installed.
    static constexpr const char *installerFileName = "kx-data-driver-setup";

    // installerProgram: full path of the driver installer.
    DeviceDiscovery(tftdichip &ftdi, DeviceLinkState &state, ProgressView &view, Clock &clock,
                    QString installerProgram);

    // Fills ListaPPDev[1..count], overwrites USBPortSerial and leaves the wrapper closed.
    // Throws KxError when the installer cannot be started.
    int SearchDevices();
    // End of the installer process.
    void JvCreateProcFTDITerminate(int exitCode);

    // A KX bridge's serial: more than 4 characters, beginning with "PP" (case-sensitive).
    static bool isKxSerial(const QByteArray &serial);

private:
    void runInstaller();
    int scan(const ftdiDeviceNode *list, uint32_t count, int found);

    tftdichip &ftdi_;
    DeviceLinkState &state_;
    ProgressView &view_;
    Clock &clock_;
    QString installerProgram_;
    QProcess JvCreateProcFTDI;
};
