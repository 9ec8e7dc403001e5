/*
 * Answers whether an application is registered for a MIME type. It reads mimeapps.list files from
 * the config and data directories, honouring removed associations, then the mimeinfo.cache or the
 * desktop files of each data directory. A type counts as handled when a candidate's desktop file
 * exists and is not hidden. Directories and desktop names come from the XDG environment variables
 * with fallbacks, or are given directly to the second constructor.
 */
#include "XdgSpreadsheetProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// section -> key -> value of a desktop-entry style file.
using KeyFile = QHash<QString, QHash<QString, QString>>;

// Lines of the form "[Section]" open a section, and "key=value" lines are trimmed on both sides.
// Blank and '#' lines are skipped, lines before any section go under the empty name, and a line
// starting with '=' is ignored. An unreadable file gives an empty result, which callers treat as
// absent.
KeyFile readKeyFile(const QString &path) {
    KeyFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return result;
    QString section;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const int equals = int(line.indexOf(QLatin1Char('=')));
        if (equals > 0)
            result[section].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return result;
}

// Splits a ';' list, e.g. "a.desktop;b.desktop;" gives two ids. A missing section or key gives an
// empty list.
QStringList listValue(const KeyFile &file, const QString &section, const QString &key) {
    const QString value = file.value(section).value(key);
    QStringList items = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

// An unset or empty variable gives the fallback; empty entries between colons are skipped.
QStringList splitPathList(const QByteArray &value, const QStringList &fallback) {
    const QStringList dirs = QString::fromLocal8Bit(value).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs.isEmpty() ? fallback : dirs;
}

// An unset or empty variable gives the home directory followed by the fallback, e.g. the home path
// plus "/.config".
QString homeOr(const QByteArray &value, const QString &fallback) {
    return value.isEmpty() ? QDir::homePath() + fallback : QString::fromLocal8Bit(value);
}

} // namespace

XdgSpreadsheetProbe::XdgSpreadsheetProbe() {
    // The user directory comes before the system ones, so its files are read first and take
    // precedence.
    configDirs << homeOr(qgetenv("XDG_CONFIG_HOME"), QStringLiteral("/.config"));
    configDirs << splitPathList(qgetenv("XDG_CONFIG_DIRS"), {QStringLiteral("/etc/xdg")});
    dataDirs << homeOr(qgetenv("XDG_DATA_HOME"), QStringLiteral("/.local/share"));
    dataDirs << splitPathList(qgetenv("XDG_DATA_DIRS"),
                              {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    // Desktop names are lowercased to form "<name>-mimeapps.list".
    for (const QString &name :
         QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktopNames << name.toLower();
}

XdgSpreadsheetProbe::XdgSpreadsheetProbe(const QStringList &configDirs, const QStringList &dataDirs,
                                         const QStringList &desktopNames)
    : configDirs(configDirs)
    , dataDirs(dataDirs)
    , desktopNames(desktopNames) {}

bool XdgSpreadsheetProbe::isExcelPresent() const {
    return hasApplicationFor(QStringLiteral("application/vnd.ms-excel"));
}

bool XdgSpreadsheetProbe::isCalcPresent() const {
    return hasApplicationFor(QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"));
}

bool XdgSpreadsheetProbe::hasApplicationFor(const QString &mimeType) const {
    // mimeapps.list files from the most important to the least; a removal hides the association
    // in every less important file and in the caches.
    QStringList listFiles;
    // In each directory, the desktop-specific lists come before the generic one, and config
    // directories come before the applications folders of the data directories.
    for (const QString &dir : configDirs) {
        for (const QString &desktop : desktopNames)
            listFiles << dir + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        listFiles << dir + QStringLiteral("/mimeapps.list");
    }
    for (const QString &dir : dataDirs) {
        for (const QString &desktop : desktopNames)
            listFiles << dir + QStringLiteral("/applications/") + desktop + QStringLiteral("-mimeapps.list");
        listFiles << dir + QStringLiteral("/applications/mimeapps.list");
    }

    QSet<QString> removed;
    QStringList candidates;
    for (const QString &path : listFiles) {
        const KeyFile file = readKeyFile(path);
        if (file.isEmpty())
            continue;
        // removed is updated only after this file's defaults and additions are taken, so a removal
        // hides an id in later files only. For example, if the user file removes x.desktop and a
        // system file lists it, x is skipped.
        for (const QString &section :
             {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")}) {
            for (const QString &id : listValue(file, section, mimeType)) {
                if (!removed.contains(id))
                    candidates << id;
            }
        }
        for (const QString &id : listValue(file, QStringLiteral("Removed Associations"), mimeType))
            removed.insert(id);
    }

    for (const QString &dir : dataDirs) {
        const QString applications = dir + QStringLiteral("/applications");
        const QString cachePath = applications + QStringLiteral("/mimeinfo.cache");
        // When a cache exists it replaces the scan of that directory's desktop files.
        if (QFileInfo::exists(cachePath)) {
            for (const QString &id :
                 listValue(readKeyFile(cachePath), QStringLiteral("MIME Cache"), mimeType)) {
                if (!removed.contains(id))
                    candidates << id;
            }
            continue;
        }
        // Without a cache, the directory's desktop files are read; entryInfoList does not descend
        // into subfolders, and ids are file names.
        const QFileInfoList entries =
            QDir(applications).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files);
        for (const QFileInfo &entry : entries) {
            const KeyFile desktop = readKeyFile(entry.filePath());
            if (listValue(desktop, QStringLiteral("Desktop Entry"), QStringLiteral("MimeType"))
                    .contains(mimeType) &&
                !removed.contains(entry.fileName())) {
                candidates << entry.fileName();
            }
        }
    }

    // Candidates are checked in order, and the first usable one answers; duplicates are harmless.
    for (const QString &id : candidates) {
        if (isUsableDesktopFile(id))
            return true;
    }
    return false;
}

// A desktop id "vendor-app.desktop" may also live at "vendor/app.desktop".
QString XdgSpreadsheetProbe::findDesktopFile(const QString &desktopId) const {
    // Each dash is replaced separately, so "a-b-c.desktop" also tries "a/b-c.desktop" and
    // "a-b/c.desktop".
    QStringList relativePaths{desktopId};
    for (int dash = int(desktopId.indexOf(QLatin1Char('-'))); dash >= 0;
         dash = int(desktopId.indexOf(QLatin1Char('-'), dash + 1))) {
        QString path = desktopId;
        path[dash] = QLatin1Char('/');
        relativePaths << path;
    }
    // The first existing file, in data-directory order, is used.
    for (const QString &dir : dataDirs) {
        for (const QString &relative : relativePaths) {
            const QString path = dir + QStringLiteral("/applications/") + relative;
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return QString();
}

bool XdgSpreadsheetProbe::isUsableDesktopFile(const QString &desktopId) const {
    const QString path = findDesktopFile(desktopId);
    if (path.isEmpty())
        return false;
    const QHash<QString, QString> entry = readKeyFile(path).value(QStringLiteral("Desktop Entry"));
    // Only Hidden=true rejects the entry; a missing key or any other value counts as usable.
    return entry.value(QStringLiteral("Hidden")) != QLatin1String("true");
}
