#include "VirtualBridgeDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 maxEntrySize = 4096;

bool ownTerminal(const struct stat &info) {
    return S_ISCHR(info.st_mode) && info.st_uid == ::getuid();
}

// Only a terminal of this user's own is a bridge: one of another user would hand that user's
// device (or shell) to this program.
bool terminalOpens(const QString &ttyPath) {
    const QByteArray native = QFile::encodeName(ttyPath);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || !ownTerminal(info))
        return false;
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY; // held exclusively by whoever uses it right now
    const bool usable = ::isatty(fd) == 1 && ::fstat(fd, &info) == 0 && ownTerminal(info);
    ::close(fd);
    return usable;
}

// Anyone may create a folder under /tmp first: only one of this user's own that nobody else
// can write to is taken, and never through a symbolic link.
bool folderTrusted(const QString &folder) {
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 07777) == 0700;
}

// Once the process that offered a bridge is gone, its terminal number may already belong to
// someone's shell, which must never be opened, set raw and read from as a bridge.
bool offeringProcessGone(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

bool parseEntry(const QString &file, BridgeInfo *info, qint64 *offeringPid) {
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly) || entry.size() > maxEntrySize)
        return false;
    const QList<QByteArray> lines = entry.read(maxEntrySize).split('\n');
    for (const QByteArray &rawLine : lines) {
        const QByteArray line = rawLine.trimmed();
        const int equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "serial")
            info->serial = value;
        else if (key == "description")
            info->description = value;
        else if (key == "tty")
            info->ttyPath = QFile::decodeName(value);
        else if (key == "pid")
            *offeringPid = value.toLongLong();
    }
    return !info->serial.isEmpty() && info->ttyPath.startsWith(QLatin1Char('/'));
}

} // namespace

QString VirtualBridgeDirectory::path() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QFile::decodeName(runtime) + QStringLiteral("/kx-bridges");
    return QStringLiteral("/tmp/kx-bridges-%1").arg(::getuid());
}

QList<BridgeInfo> VirtualBridgeDirectory::entries() {
    QList<BridgeInfo> bridges;
    if (!folderTrusted(path()))
        return bridges;
    const QDir dir(path());
    const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        BridgeInfo info;
        qint64 offeringPid = 0;
        if (!parseEntry(dir.filePath(name), &info, &offeringPid) || offeringProcessGone(offeringPid) ||
            !terminalOpens(info.ttyPath))
            continue;
        info.deviceType = 5; // presented like the common single-port chip
        info.id = 0x04036001;
        bridges.append(info);
    }
    return bridges;
}

QString VirtualBridgeDirectory::registerBridge(const QByteArray &serial, const QByteArray &description,
                                               const QString &ttyPath) {
    if (serial.isEmpty() || serial.contains('/') || serial.contains('\n') || description.contains('\n'))
        return {};
    QDir dir(path());
    const QByteArray native = QFile::encodeName(dir.path());
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        // The runtime folder itself may be missing when it is not the user's session folder.
        if (errno != ENOENT || !QDir().mkpath(QFileInfo(dir.path()).path()) ||
            ::mkdir(native.constData(), 0700) != 0)
            return {};
    }
    if (!folderTrusted(dir.path()))
        return {};
    const QString file = dir.filePath(QString::fromLatin1(serial));
    QSaveFile entry(file);
    if (!entry.open(QIODevice::WriteOnly))
        return {};
    entry.write("serial=" + serial + "\ndescription=" + description + "\ntty=" + QFile::encodeName(ttyPath) +
                "\npid=" + QByteArray::number(qint64(::getpid())) + "\n");
    return entry.commit() ? file : QString();
}

void VirtualBridgeDirectory::unregisterBridge(const QString &entryFile) {
    if (!entryFile.isEmpty())
        QFile::remove(entryFile);
}
