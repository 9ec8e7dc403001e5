#pragma once

#include "DatabaseTarget.h"

#include <QString>
#include <QStringList>

// A Firebird server for tests: the one the ctest fixture starts for the whole run, or one of a
// test's own that it may stop and start again. Databases are files in the server's folder, each
// test making fresh ones from the database the server built from the schema.
class TestServer {
public:
    // The fixture's server; available() is false when it does not run (a test started by hand).
    TestServer();
    // Starts a server of its own in `folder` (made afresh); stopped when the object goes.
    static TestServer startOwn(const QString &folder);
    TestServer(TestServer &&other) noexcept;
    TestServer &operator=(TestServer &&) = delete;
    ~TestServer();

    bool available() const { return port_ > 0; }
    int port() const { return port_; }
    QString password() const { return password_; }
    QString folder() const { return folder_; }

    // A fresh database with the schema and no data, as a server target for SYSDBA.
    DatabaseTarget newDatabase() const;
    // The server process ends / starts again on the same port with its databases.
    void stop() const;
    void resume() const;

private:
    explicit TestServer(QString folder);
    void readDescription();
    void runScript(const QString &action, const QStringList &extra = {}) const;

    QString folder_;
    QString templateDatabase_;
    QString password_;
    int port_ = 0;
    bool own_ = false;
};
