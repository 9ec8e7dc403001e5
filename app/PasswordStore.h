#pragma once

#include "DatabaseTarget.h"

#include <QString>
#include <optional>

// The database server password the user asked the program to remember: one file beside the
// settings file, readable and writable by the user alone (mode 0600), holding the password for
// one server database and user. Without it the password is asked at every start.
class PasswordStore {
public:
    explicit PasswordStore(QString file);

    // The file beside the settings file.
    static QString besideSettings(const QString &settingsFile);

    // The stored password when it was stored for this very target, else nothing. A file that
    // others can read is not trusted and not used.
    std::optional<QString> load(const DatabaseTarget &target) const;
    // Replaces the file; false when it could not be written.
    bool save(const DatabaseTarget &target, const QString &password) const;
    void forget() const;
    QString file() const { return file_; }

private:
    QString file_;
};
