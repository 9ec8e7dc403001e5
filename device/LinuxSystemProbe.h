#pragma once

#include "SystemProbe.h"

// The system as Linux shows it: USB devices in sysfs, processes and their open files in /proc,
// terminals under /dev. The roots can be moved to a prepared tree.
class LinuxSystemProbe : public SystemProbe {
public:
    struct Roots {
        QString sys = QStringLiteral("/sys");
        QString proc = QStringLiteral("/proc");
        QString dev = QStringLiteral("/dev");
    };

    LinuxSystemProbe();
    explicit LinuxSystemProbe(Roots roots);

    QList<UsbAdapter> ftdiAdapters() const override;
    QList<VirtualBridge> virtualBridges() const override;
    int openError(const QString &tty) const override;
    QString groupWithAccess(const QString &tty) const override;
    QList<Process> holdersOf(const QString &tty) const override;
    QList<Process> processesNamed(const QStringList &names) const override;
    QString userName() const override;
    bool isRoot() const override;

private:
    QStringList processIds() const;
    QString programName(const QString &pid) const;

    Roots roots_;
};
