#pragma once

#include "ConnectionDiagnosis.h"

#include <QByteArray>

// Finds out, from what the system shows, why an import ended with "Device not connected".
class ConnectionDiagnostics {
public:
    // Programs that are known to take USB serial adapters for themselves.
    static const QStringList knownPortTakers;

    explicit ConnectionDiagnostics(const SystemProbe &system);

    // triedSerial: the bridge the import opened and got no identification from; empty when the
    // search found no KX bridge at all (then every FTDI terminal and virtual bridge is looked at).
    ConnectionDiagnosis diagnose(const QByteArray &triedSerial) const;

private:
    struct Port {
        QString tty;
        qint64 offeringPid = 0;
    };
    QList<Port> portsToExamine(const QByteArray &triedSerial) const;
    // The problem of one port, or false when it opens and nobody else holds it.
    bool examine(const Port &port, int openError, ConnectionDiagnosis &diagnosis) const;

    const SystemProbe &system_;
};
