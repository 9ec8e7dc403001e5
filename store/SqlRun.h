#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>

// Runs statements and turns the data layer's failures into KxError with its message. A broken
// connection to a database server is reported as ConnectionLostError with a message a person
// understands; the connection is opened again at once, or at the next call when the server is
// still away. Only the connections of the program's main thread are opened again: a connection of
// another thread (the report's rows read ahead) belongs to that thread's work, which ends with the
// failure.
namespace SqlRun {

// Opens the connection, failing as a statement would.
void open(QSqlDatabase db);

void prepare(QSqlQuery &query, const QString &text);
void exec(QSqlQuery &query);
void exec(QSqlQuery &query, const QString &text);

// Runs `work` inside a transaction of its own and commits it before returning, so the change is in
// the database for every other connection at once. Rolls back and rethrows on failure. When
// another connection holds or has just changed the same rows (a second program on the same
// server), the work is rolled back and run again a few times before the conflict is reported.
void committed(QSqlDatabase db, const std::function<void()> &work);

// Opens the connection again when it broke earlier or, for a server, no longer answers; throws
// ConnectionLostError while the server cannot be reached. Call it before building the queries of
// a new step, so the first step after an outage runs on a fresh connection.
void ensureConnected(QSqlDatabase db);

// Whether the connection is open and, for a server, answers; a link found broken is remembered as
// lost.
bool isConnected(QSqlDatabase db);
// Opens the connection anew; false while the server cannot be reached.
bool reconnect(QSqlDatabase db);

// How many times `committed` runs its work at most when it meets a conflict.
constexpr int conflictAttempts = 10;

} // namespace SqlRun
