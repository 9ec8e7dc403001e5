/*
 * Picks a per-user folder for run-time files. The constructor tries the runtime folder and then
 * the cache folder, and keeps the first one that makePrivate accepts. When none is accepted, each
 * failure's reason is joined into problem().
 */
#include "UserRuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Unset or relative values count as unset, so a relative path never resolves against the working
// folder.
QString environmentFolder(const char *name) {
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

QString cacheFolder() {
    const QString cache = environmentFolder("XDG_CACHE_HOME");
    if (!cache.isEmpty())
        return cache;
    const QString home = environmentFolder("HOME");
    // HOME /h without XDG_CACHE_HOME gives /h/.cache.
    return home.isEmpty() ? QString() : home + QStringLiteral("/.cache");
}

QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

UserRuntimeFolder::UserRuntimeFolder() {
    QStringList problems;
    // The session makes the runtime folder; one that is named but gone is not made here.
    QString runtime = environmentFolder("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && !QFileInfo(runtime).isDir()) {
        problems << QStringLiteral("%1 does not exist").arg(runtime);
        runtime.clear();
    }
    // The runtime folder comes before the cache folder, and an empty candidate is skipped. With
    // neither, the loop records nothing and the fallback message below is used.
    for (const QString &base : {runtime, cacheFolder()}) {
        if (base.isEmpty())
            continue;
        const QString folder = base + QStringLiteral("/kx-data");
        QString problem;
        if (makePrivate(folder, &problem)) {
            path_ = folder;
            return;
        }
        problems << problem;
    }
    problem_ = problems.isEmpty() ? QStringLiteral("neither XDG_RUNTIME_DIR nor HOME names a folder")
                                  : problems.join(QStringLiteral("; "));
}

bool UserRuntimeFolder::makePrivate(const QString &folder, QString *problem) {
    const QByteArray path = QFile::encodeName(folder);
    const QString parent = QFileInfo(folder).path();
    if (!QDir().mkpath(parent)) {
        *problem = QStringLiteral("%1 could not be made").arg(parent);
        return false;
    }
    // An existing entry (EEXIST) is accepted here and checked by the steps below.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        *problem = QStringLiteral("%1: %2").arg(folder, systemReason());
        return false;
    }
    struct stat info {};
    // lstat does not follow a link, so a link named kx-data fails the folder test below even when
    // it points to a folder.
    if (::lstat(path.constData(), &info) != 0) {
        *problem = QStringLiteral("%1: %2").arg(folder, systemReason());
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *problem = QStringLiteral("%1 is not a folder").arg(folder);
        return false;
    }
    // Another user's folder would let that user read and spoil our lock files and socket.
    if (info.st_uid != ::geteuid()) {
        *problem = QStringLiteral("%1 belongs to another user").arg(folder);
        return false;
    }
    // The mode is changed only when it differs from exactly 0700, with set-id and sticky bits
    // counted.
    if ((info.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0) {
        *problem = QStringLiteral("%1: %2").arg(folder, systemReason());
        return false;
    }
    return true;
}
