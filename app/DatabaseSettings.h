#pragma once

#include "DatabaseTarget.h"

#include <QString>

// The [Database] group of the settings file: which database the program opens. Without a server
// host it is the embedded file beside the program.
struct DatabaseSettings {
    DatabaseTarget target;
    bool rememberPassword = false;

    // Anything missing or unreadable keeps its default (the embedded file), never an error.
    static DatabaseSettings load(const QString &settingsFile);
    // Writes the group and leaves the rest of the file as it is; false when it could not be written.
    bool save(const QString &settingsFile) const;

    // The language last used on this computer (a position in the language list). The chosen
    // language is kept in the database; this one serves the texts shown before the database is
    // open, such as the password question or a server that cannot be reached.
    static int lastLanguage(const QString &settingsFile);
    static void saveLastLanguage(const QString &settingsFile, int position);
};
