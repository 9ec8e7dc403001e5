#pragma once

#include "Database.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

// A fresh database file made from the schema, in a temporary folder that goes away with the
// fixture. `db()` is an open connection; `second()` opens another connection to the same file in
// this process, to prove that a change is committed and visible to others.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }
    Database &database() { return *database_; }
    QSqlDatabase db() const { return database_->connection(); }
    QSqlDatabase second();

    // Runs one statement on the main connection and commits it (for fixtures).
    void exec(const QString &sql);
    // Reads one value through a fresh second connection.
    QVariant scalarFromSecond(const QString &sql);

    // Closes both connections, so that another process (isql-fb) can open the file.
    void closeConnections();

    static QString templatePath();

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<Database> database_;
    QString secondName_;
};
