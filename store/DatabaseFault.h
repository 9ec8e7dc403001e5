#pragma once

#include <QSqlError>

// What kind of failure a data-layer error is, as far as the program acts on it.
enum class DatabaseFault {
    Other,
    ServerUnreachable, // no server answers at the host and port
    LoginRejected,     // user name or password refused
    ConnectionLost,    // an open connection broke
    Conflict,          // another connection holds or just changed the same rows: worth a retry
};

DatabaseFault classifyDatabaseError(const QSqlError &error);
