#pragma once

#include <QSqlDatabase>
#include <QString>

// The program's one connection to its database file, opened in embedded mode (the engine runs
// inside this process and holds the file exclusively while the connection is open).
class Database {
public:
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
    void close();
    bool isOpen() const;
    QString file() const { return file_; }
    QSqlDatabase connection() const;

private:
    void checkSchema();

    QString connectionName_;
    QString file_;
};
