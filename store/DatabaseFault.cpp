/*
 * Sorts a Qt SQL error into a DatabaseFault by searching the engine and driver texts for known
 * phrases, ignoring case. The groups are tried in a fixed order and the first group with a match
 * wins, so a text that names both a password and a lost connection counts as a login rejection.
 */
#include "DatabaseFault.h"

namespace {
// True when any phrase occurs in the text, ignoring case; an empty phrase list gives false.
bool mentions(const QString &text, std::initializer_list<const char *> phrases) {
    for (const char *phrase : phrases)
        if (text.contains(QLatin1String(phrase), Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

DatabaseFault classifyDatabaseError(const QSqlError &error) {
    // The driver passes the engine's message text and SQL code; the texts are those of the
    // Firebird 3 message file, which the client library uses in every language.
    const QString text = error.databaseText() + '\n' + error.driverText();
    // The words "login" and "password" are broad, and this group is tested before the network
    // groups, so any message that contains them is taken as a refused login.
    if (mentions(text, {"user name and password are not defined", "login", "password"}))
        return DatabaseFault::LoginRejected;
    if (mentions(text, {"connection lost", "connection shutdown", "error reading data from the connection",
                        "error writing data to the connection", "connection reset", "broken pipe",
                        "invalid database handle", "connection rejected by remote interface"}))
        return DatabaseFault::ConnectionLost;
    if (mentions(text, {"unable to complete network request", "failed to establish a connection",
                        "connection refused", "no route to host", "network is unreachable", "host not found",
                        "name or service not known"}))
        return DatabaseFault::ServerUnreachable;
    if (mentions(text, {"deadlock", "update conflicts with concurrent update", "lock conflict",
                        "concurrent transaction", "violation of primary or unique key constraint",
                        "attempt to store duplicate value"}))
        return DatabaseFault::Conflict;
    // Anything that matches no group, including an empty text, is Other.
    return DatabaseFault::Other;
}
