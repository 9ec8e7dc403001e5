#pragma once

#include "DatabaseTarget.h"
#include "KxError.h"

#include <QSqlDatabase>
#include <QString>

// The program's one connection to its database: the file opened in embedded mode (the engine runs
// inside this process and holds the file exclusively while the connection is open), or a database
// on a Firebird server, which several programs on several computers use at once.
class Database {
public:
    class LoginRejected;

    static constexpr const char *userName = "sysdba";
    static constexpr const char *password = "trowbelin";

    explicit Database(QString connectionName = QStringLiteral("FDConnection1"));
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the file, checks that it holds this program's tables and procedures and adds what a
    // database made by an earlier build lacks (SchemaUpgrade; the stored data is never touched).
    // Throws KxError with a message that says what is wrong.
    void open(const QString &file);
    // Connects to a database on a server. Throws KxError whose message says whether the server
    // could not be reached, refused the user name or password, or has no such database; a refused
    // login is a LoginRejected so the caller can ask for the password again.
    void open(const DatabaseTarget &target, const QString &password);
    void close();
    bool isOpen() const;
    // The file, or for a server the connection text "host/port:path".
    QString file() const { return file_; }
    bool isServer() const { return server_; }
    QSqlDatabase connection() const;

private:
    // Checks the tables and adds what newer versions of the program need; closes on failure.
    void checkAndUpgradeSchema();
    void checkSchema();

    QSqlDatabase prepareConnection();

    QString connectionName_;
    QString file_;
    bool server_ = false;
};

class Database::LoginRejected : public KxError {
public:
    using KxError::KxError;
};
