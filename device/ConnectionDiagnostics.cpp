/*
 * Works out why no device answered by asking the SystemProbe about candidate terminals. diagnose
 * collects the ttys of FTDI adapters and virtual bridges, narrowed to the tried serial when that
 * matches any. It tries to open each and stops at the first that is refused or held by another
 * process. Failing that, the first port that opened but stayed quiet gives NoAnswer. With no
 * usable port at all, an FTDI adapter lacking a tty gives DriverNotLoaded, else NoUsbDevice.
 */
#include "ConnectionDiagnostics.h"

#include <cerrno>

const QStringList ConnectionDiagnostics::knownPortTakers = {QStringLiteral("ModemManager"),
                                                            QStringLiteral("brltty")};

ConnectionDiagnostics::ConnectionDiagnostics(const SystemProbe &system)
    : system_(system) {}

QList<ConnectionDiagnostics::Port>
ConnectionDiagnostics::portsToExamine(const QByteArray &triedSerial) const {
    QList<Port> ports;
    // Physical adapters get offeringPid 0, since no process offers them.
    for (const SystemProbe::UsbAdapter &adapter : system_.ftdiAdapters())
        if (triedSerial.isEmpty() || adapter.serial == triedSerial)
            for (const QString &tty : adapter.ttys)
                ports << Port{tty, 0};
    for (const SystemProbe::VirtualBridge &bridge : system_.virtualBridges())
        if (triedSerial.isEmpty() || bridge.serial == triedSerial)
            ports << Port{bridge.tty, bridge.offeringPid};
    return ports;
}

bool ConnectionDiagnostics::examine(const Port &port, int openError, ConnectionDiagnosis &diagnosis) const {
    diagnosis.port = port.tty;
    // A permission error is reported before any holders are looked at.
    if (openError == EACCES || openError == EPERM) {
        diagnosis.problem = ConnectionDiagnosis::Problem::NoPermission;
        diagnosis.userName = system_.userName();
        diagnosis.portGroup = system_.groupWithAccess(port.tty);
        return true;
    }
    // The program offering a virtual bridge keeps its terminal open; that is not a taker.
    QList<SystemProbe::Process> holders = system_.holdersOf(port.tty);
    // e.g. a virtual bridge offered by pid 1234 whose tty is held by 1234 and 5678 leaves only
    // 5678.
    holders.removeIf([&](const SystemProbe::Process &p) { return p.pid == port.offeringPid; });
    if (openError == EBUSY || !holders.isEmpty()) {
        diagnosis.problem = ConnectionDiagnosis::Problem::PortBusy;
        // EBUSY with no visible holder (another user's process) lists the running known takers
        // instead, and holdersSeen false tells the view so.
        diagnosis.holdersSeen = !holders.isEmpty();
        diagnosis.holders = diagnosis.holdersSeen ? holders : system_.processesNamed(knownPortTakers);
        return true;
    }
    return false;
}

ConnectionDiagnosis ConnectionDiagnostics::diagnose(const QByteArray &triedSerial) const {
    ConnectionDiagnosis diagnosis;
    diagnosis.runningAsRoot = system_.isRoot();
    QList<Port> ports = portsToExamine(triedSerial);
    // A serial matching no current port falls back to examining every port.
    if (ports.isEmpty())
        ports = portsToExamine({});
    QString quietPort;
    for (const Port &port : ports) {
        const int error = system_.openError(port.tty);
        // A terminal gone since the search (adapter unplugged) tells nothing.
        if (error == ENOENT || error == ENODEV || error == ENXIO)
            continue;
        if (examine(port, error, diagnosis))
            return diagnosis;
        // Only the first quiet port is kept; later ports may still show a clearer problem and win.
        if (quietPort.isEmpty())
            quietPort = port.tty;
    }
    if (!quietPort.isEmpty()) {
        diagnosis.problem = ConnectionDiagnosis::Problem::NoAnswer;
        diagnosis.port = quietPort;
        return diagnosis;
    }
    // Neither remaining problem concerns a terminal, so no port is reported.
    diagnosis.port.clear();
    for (const SystemProbe::UsbAdapter &adapter : system_.ftdiAdapters())
        if (adapter.ttys.isEmpty()) {
            diagnosis.problem = ConnectionDiagnosis::Problem::DriverNotLoaded;
            const QString product =
                adapter.product.isEmpty() ? QStringLiteral("FTDI") : QString::fromLatin1(adapter.product);
            // e.g. product "FT232R USB UART" on bus "1-2" gives "FT232R USB UART (USB 1-2)".
            diagnosis.adapter = product + QStringLiteral(" (USB ") + adapter.busName + QLatin1Char(')');
            return diagnosis;
        }
    diagnosis.problem = ConnectionDiagnosis::Problem::NoUsbDevice;
    return diagnosis;
}
