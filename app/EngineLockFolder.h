#pragma once

#include <QString>

// The embedded database engine keeps its lock files in FIREBIRD_LOCK, else in the machine-wide
// /tmp/firebird. That folder often belongs to the Firebird server package or to the user who
// started the program first, and then nobody else can open a database. Unless FIREBIRD_LOCK is
// set, the program gives the engine the user's own runtime folder instead, before the engine is
// loaded (it reads the variable once) and before any engine tool is started (they inherit it).
// Each user then has lock files of their own; the engine's exclusive lock on the database file
// still keeps two users from opening the same file at once.
namespace EngineLockFolder {

// Sets FIREBIRD_LOCK when it is not set; returns why that was impossible, or an empty text.
QString prepare();

} // namespace EngineLockFolder
