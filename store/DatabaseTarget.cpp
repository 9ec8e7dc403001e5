/*
 * Converts between a DatabaseTarget and its host/port:path text, and compares targets field by
 * field.
 */
#include "DatabaseTarget.h"

QString DatabaseTarget::connectionString() const {
    return host + '/' + QString::number(port) + ':' + path;
}

// Example: "db1/3051:/data/x.fdb" gives host db1, port 3051 and path /data/x.fdb. Without a slash
// the port stays 3050, and left(-1) yields the whole server text as the host.
DatabaseTarget DatabaseTarget::parse(const QString &connection) {
    DatabaseTarget target;
    const qsizetype colon = connection.indexOf(':');
    // A single letter before the colon is a drive, not a host.
    if (colon <= 1)
        return target;
    const QString server = connection.left(colon).trimmed();
    const QString path = connection.mid(colon + 1).trimmed();
    if (server.isEmpty() || path.isEmpty())
        return target;
    const qsizetype slash = server.indexOf('/');
    if (slash >= 0) {
        bool ok = false;
        const int port = server.mid(slash + 1).toInt(&ok);
        // A port text that is not a number, or lies outside 1–65535, yields a target without a
        // host.
        if (!ok || port <= 0 || port > 65535)
            return target;
        target.port = port;
    }
    target.host = server.left(slash);
    target.path = path;
    return target;
}

bool DatabaseTarget::operator==(const DatabaseTarget &other) const {
    // user is compared too, so the same database reached as another user counts as a different
    // target.
    return host == other.host && port == other.port && path == other.path && user == other.user;
}
