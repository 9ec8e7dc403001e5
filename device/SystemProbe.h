#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the connection diagnosis reads of the system: the USB bus, the registered virtual bridges,
// terminals, processes and the user. LinuxSystemProbe is the real one; tests put each situation
// in front of the diagnosis through a stand-in.
class SystemProbe {
public:
    // An FTDI device (USB vendor 0x0403) on the bus with the terminals its driver made for it.
    struct UsbAdapter {
        QString busName; // the device's name on the bus, such as "1-1.4"
        QByteArray serial;
        QByteArray product;
        QStringList ttys; // device files such as "/dev/ttyUSB0"; empty while no driver is bound
    };
    // A registered virtual bridge (see VirtualBridgeDirectory).
    struct VirtualBridge {
        QByteArray serial;
        QString tty;
        qint64 offeringPid = 0;
    };
    struct Process {
        qint64 pid = 0;
        QString name;
        bool operator==(const Process &other) const { return pid == other.pid && name == other.name; }
    };

    virtual ~SystemProbe() = default;

    virtual QList<UsbAdapter> ftdiAdapters() const = 0;
    virtual QList<VirtualBridge> virtualBridges() const = 0;
    // The error number of opening the terminal for reading and writing, 0 when it opens.
    virtual int openError(const QString &tty) const = 0;
    // Name of the group whose members may read and write the terminal; empty when its group
    // has no such right or is the administrator's own.
    virtual QString groupWithAccess(const QString &tty) const = 0;
    // The other processes that hold the terminal open (this process is left out). Processes of
    // other users are only seen by the administrator.
    virtual QList<Process> holdersOf(const QString &tty) const = 0;
    // Running processes whose program name is one of these (seen for every user).
    virtual QList<Process> processesNamed(const QStringList &names) const = 0;
    virtual QString userName() const = 0;
    virtual bool isRoot() const = 0;
};
