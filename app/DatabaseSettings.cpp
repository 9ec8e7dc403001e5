/*
 * Reads and writes the Database group of an INI settings file through QSettings, with a separate
 * Language key in the same group. load keeps the defaults of DatabaseTarget for anything that is
 * absent or invalid, so a missing file simply gives the embedded database.
 */
#include "DatabaseSettings.h"

#include <QSettings>

namespace {
const QString group = QStringLiteral("Database");
} // namespace

DatabaseSettings DatabaseSettings::load(const QString &settingsFile) {
    DatabaseSettings settings;
    QSettings s(settingsFile, QSettings::IniFormat);
    // An unreadable file gives the defaults, not an error.
    if (s.status() != QSettings::NoError)
        return settings;
    s.beginGroup(group);
    settings.target.host = s.value("Host").toString().trimmed();
    bool ok = false;
    const int port = s.value("Port").toInt(&ok);
    // A value that is not a number, or is outside 1..65535 (for example "abc" or 70000), keeps the
    // default port.
    if (ok && port > 0 && port <= 65535)
        settings.target.port = port;
    settings.target.path = s.value("Path").toString().trimmed();
    const QString user = s.value("User").toString().trimmed();
    if (!user.isEmpty())
        settings.target.user = user;
    settings.rememberPassword = s.value("RememberPassword", false).toBool();
    // A host without a path is dropped, so such a file loads as the embedded database.
    if (settings.target.path.isEmpty())
        settings.target.host.clear();
    return settings;
}

bool DatabaseSettings::save(const QString &settingsFile) const {
    QSettings s(settingsFile, QSettings::IniFormat);
    s.beginGroup(group);
    s.setValue("Host", target.host);
    s.setValue("Port", target.port);
    s.setValue("Path", target.path);
    s.setValue("User", target.user);
    s.setValue("RememberPassword", rememberPassword);
    s.endGroup();
    // sync forces the write, so the status that follows tells whether the file could be written.
    s.sync();
    return s.status() == QSettings::NoError;
}

int DatabaseSettings::lastLanguage(const QString &settingsFile) {
    const QSettings s(settingsFile, QSettings::IniFormat);
    // A negative stored value becomes 0, and so does a value that is not a number.
    return qMax(0, s.value(group + "/Language", 0).toInt());
}

void DatabaseSettings::saveLastLanguage(const QString &settingsFile, int position) {
    QSettings s(settingsFile, QSettings::IniFormat);
    s.setValue(group + "/Language", position);
}
