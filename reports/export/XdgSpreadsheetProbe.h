#pragma once

#include "SpreadsheetProbe.h"

#include <QString>
#include <QStringList>

// Reads the XDG MIME associations: mimeapps.list files (added, default and removed associations)
// and the mimeinfo.cache of every applications folder (the desktop files themselves where a folder
// has no cache). An application counts when its desktop file is installed and not hidden.
class XdgSpreadsheetProbe : public SpreadsheetProbe {
public:
    // The standard locations from XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME, XDG_DATA_DIRS
    // and XDG_CURRENT_DESKTOP, with the defaults of the XDG base directory rules.
    XdgSpreadsheetProbe();
    // Explicit folders, the most important first (the user's folder before the system's).
    XdgSpreadsheetProbe(const QStringList &configDirs, const QStringList &dataDirs,
                        const QStringList &desktopNames = QStringList());

    bool isExcelPresent() const override;
    bool isCalcPresent() const override;

    bool hasApplicationFor(const QString &mimeType) const override;

private:
    QString findDesktopFile(const QString &desktopId) const;
    bool isUsableDesktopFile(const QString &desktopId) const;

    QStringList configDirs;
    QStringList dataDirs;
    QStringList desktopNames;
};
