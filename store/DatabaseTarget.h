#pragma once

#include <QString>

// Which database the program works on: the embedded file (no host) or a database on a Firebird
// server, named by host, port and the database's path or alias on that server.
struct DatabaseTarget {
    static constexpr int defaultPort = 3050;

    QString host; // empty: the embedded file
    int port = defaultPort;
    QString path; // path or alias on the server
    QString user = QStringLiteral("SYSDBA");

    bool isServer() const { return !host.isEmpty(); }
    // "host/port:path", the form the client library and gbak take.
    QString connectionString() const;
    // Reads "host[/port]:path"; returns a target without host when the text is not of that form.
    static DatabaseTarget parse(const QString &connection);

    bool operator==(const DatabaseTarget &other) const;
    bool operator!=(const DatabaseTarget &other) const { return !(*this == other); }
};
