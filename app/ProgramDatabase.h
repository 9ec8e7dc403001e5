#pragma once

#include "DatabaseTarget.h"
#include "ServerLogin.h"

#include <optional>

class Database;

// Which database the program opens at start-up and how it asks for a server password.
struct ProgramDatabase {
    QString databaseFile;                 // the embedded file
    QString databaseSchema;               // makes the embedded file when absent, if given
    QString settingsFile;                 // its [Database] group may name a server
    std::optional<DatabaseTarget> server; // from the command line; wins over the settings file
    ServerLogin::AskPassword askPassword;

    // Opens the server database when the command line or the settings name one, else the embedded
    // file; then brings the schema up to date. Throws KxError with the reason when it cannot.
    void open(Database &database) const;
    // The database that `open` chooses.
    DatabaseTarget target() const;
};
