/*
 * Reads the Linux system through its files. FTDI adapters are the sysfs USB device folders whose
 * idVendor is 0403, each with the terminal names found under its interface folders. Processes are
 * the numeric folders of the proc root, named by their comm file, and a process holds a terminal
 * when one of its fd links points at it. All paths start from roots_, so the same code can run
 * over a prepared tree. Virtual bridges are copied from VirtualBridgeDirectory::registered().
 */
#include "LinuxSystemProbe.h"

#include "VirtualBridgeDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compared with the lower-cased idVendor text, which sysfs gives as four hex digits.
const QByteArray ftdiVendor("0403");

// Reads at most 256 bytes and trims surrounding whitespace, including the trailing newline. A
// missing or unreadable attribute gives an empty array, so it looks the same as an empty one.
QByteArray readAttribute(const QString &dir, const char *name) {
    QFile file(dir + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(256).trimmed();
}

QString linkTarget(const QString &link) {
    const QByteArray native = QFile::encodeName(link);
    char target[PATH_MAX];
    // readlink writes no terminating zero, so the returned length bounds the copy. An error, or an
    // empty target, yields an empty string that matches no terminal.
    const ssize_t length = ::readlink(native.constData(), target, sizeof target - 1);
    return length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
}

// The terminals a driver made under one USB interface: "ttyUSB0" directly (serial adapters) or
// inside a "tty" folder (modem-class devices).
QStringList terminalsOfInterface(const QString &interfaceDir) {
    QStringList names;
    const QDir dir(interfaceDir);
    // Only folders whose names start with "tty" count. The folder named exactly "tty" is opened
    // and its subfolders are taken instead, so both layouts give plain names such as "ttyUSB0" or
    // "ttyACM0".
    for (const QString &entry : dir.entryList({QStringLiteral("tty*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry == QLatin1String("tty"))
            names << QDir(dir.filePath(entry)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        else
            names << entry;
    }
    return names;
}

} // namespace

LinuxSystemProbe::LinuxSystemProbe()
    : LinuxSystemProbe(Roots{}) {}

LinuxSystemProbe::LinuxSystemProbe(Roots roots)
    : roots_(std::move(roots)) {}

QList<SystemProbe::UsbAdapter> LinuxSystemProbe::ftdiAdapters() const {
    QList<UsbAdapter> adapters;
    const QDir bus(roots_.sys + QStringLiteral("/bus/usb/devices"));
    for (const QString &name : bus.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Interface folders such as "1-1.4:1.0" sit beside devices in this listing. Root hubs such
        // as "usb1" pass this test but fail the vendor check.
        if (name.contains(QLatin1Char(':'))) // an interface, listed beside its device
            continue;
        const QString deviceDir = bus.filePath(name);
        if (readAttribute(deviceDir, "idVendor").toLower() != ftdiVendor)
            continue;
        UsbAdapter adapter;
        adapter.busName = name;
        adapter.serial = readAttribute(deviceDir, "serial");
        adapter.product = readAttribute(deviceDir, "product");
        const QDir device(deviceDir);
        // A device's interface folders are named after it with a colon suffix, for example
        // "1-1.4:1.0" under "1-1.4".
        for (const QString &interface :
             device.entryList({name + QStringLiteral(":*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            for (const QString &tty : terminalsOfInterface(device.filePath(interface)))
                adapter.ttys << roots_.dev + QLatin1Char('/') + tty;
        adapters << adapter;
    }
    return adapters;
}

QList<SystemProbe::VirtualBridge> LinuxSystemProbe::virtualBridges() const {
    QList<VirtualBridge> bridges;
    for (const BridgeInfo &info : VirtualBridgeDirectory::registered())
        bridges << VirtualBridge{info.serial, info.ttyPath, info.offeringPid};
    return bridges;
}

int LinuxSystemProbe::openError(const QString &tty) const {
    const QByteArray native = QFile::encodeName(tty);
    // Non-blocking, so the probe does not wait on a line without carrier. O_NOCTTY keeps the
    // terminal from becoming this process's controlling terminal. The descriptor is closed at
    // once, since only the error number matters.
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

QString LinuxSystemProbe::groupWithAccess(const QString &tty) const {
    struct stat status {};
    if (::stat(QFile::encodeName(tty).constData(), &status) != 0)
        return {};
    // Both group read and write bits must be set, and group 0 is refused. For example, mode 0660
    // with group "dialout" gives "dialout", while mode 0640 gives empty.
    if ((status.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP) || status.st_gid == 0)
        return {};
    const group *entry = ::getgrgid(status.st_gid);
    // A gid with no group entry is reported as its number.
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(status.st_gid);
}

QStringList LinuxSystemProbe::processIds() const {
    QStringList ids;
    for (const QString &name : QDir(roots_.proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        // The ok flag filters out non-numeric entries such as "self" or "sys", which are not
        // processes.
        name.toLongLong(&number);
        if (number)
            ids << name;
    }
    return ids;
}

QString LinuxSystemProbe::programName(const QString &pid) const {
    return QString::fromLocal8Bit(readAttribute(roots_.proc + QLatin1Char('/') + pid, "comm"));
}

QList<SystemProbe::Process> LinuxSystemProbe::holdersOf(const QString &tty) const {
    // Resolves symlinks such as names under /dev/serial, because fd links point at the real device
    // file. If the file cannot be resolved, the path is used as given.
    const QString canonical = QFileInfo(tty).canonicalFilePath();
    const QString wanted = canonical.isEmpty() ? tty : canonical;
    const QString self = QString::number(::getpid());
    QList<Process> holders;
    for (const QString &pid : processIds()) {
        // Our own process is skipped, so a terminal this program has open is not reported against
        // itself.
        if (pid == self)
            continue;
        // Open files of other users' processes cannot be listed unless we are the administrator.
        const QDir fds(roots_.proc + QLatin1Char('/') + pid + QStringLiteral("/fd"));
        // QDir::System is needed because fd entries are symlinks whose targets, such as sockets
        // and pipes, are not existing files; without it QDir leaves them out.
        const QStringList entries = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : entries) {
            const QString target = linkTarget(fds.filePath(fd));
            if (target == wanted || target == tty) {
                holders << Process{pid.toLongLong(), programName(pid)};
                // One match is enough: each process appears at most once, however many descriptors
                // it has on the terminal.
                break;
            }
        }
    }
    return holders;
}

QList<SystemProbe::Process> LinuxSystemProbe::processesNamed(const QStringList &names) const {
    QList<Process> found;
    for (const QString &pid : processIds()) {
        const QString name = programName(pid);
        // The kernel truncates comm to 15 characters, so a longer name in the list can never match
        // exactly.
        if (names.contains(name))
            found << Process{pid.toLongLong(), name};
    }
    return found;
}

QString LinuxSystemProbe::userName() const {
    const passwd *entry = ::getpwuid(::geteuid());
    // Uses the effective user; without a passwd entry the uid is reported as a number.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::geteuid());
}

bool LinuxSystemProbe::isRoot() const {
    return ::geteuid() == 0;
}
