/*
 * Opens a Firebird database under one named Qt connection, either as a local file or on a server,
 * then checks that every required table, column and stored procedure exists before running the
 * schema upgrade. Both open() overloads close any earlier connection, reuse or create the named
 * connection through prepareConnection(), and turn open failures into KxError, LoginRejected or
 * ConnectionLostError. A failed check or upgrade closes the connection again, so a database is
 * left either open and verified or closed. file_ and server_ record what was opened, and close()
 * keeps the named connection registered for reuse.
 */
#include "Database.h"

#include "ConnectionLostError.h"
#include "DatabaseFault.h"
#include "KxError.h"
#include "SchemaUpgrade.h"
#include "SqlRun.h"
#include "StoreTexts.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

struct RequiredTable {
    const char *name;
    QStringList columns;
};

const QList<RequiredTable> &requiredTables() {
    // Built on first use and kept for the program's life. The names are matched exactly against
    // the trimmed names the catalogue returns.
    static const QList<RequiredTable> tables = {
        {"OBIEKTY",
         {"IDOB", "IDDEV", "IDO_INDEV", "NAZWA_DEV", "NAZWA_LONG", "OPIS", "REZI1", "REZI2", "REZC",
          "DATA_DODANIA", "OBRAZEK"}},
        {"WYNIKI",
         {"IDWYN", "IDOB", "DATACZAS", "DATA_IMPORT", "DANE1", "DANE2", "DANE3", "DANE4", "REZI1", "REZC"}},
        {"KRVDEVICES",
         {"IDDEV", "DEV_TYPE", "NUMER_SER", "DATA_DODANIA", "DATA_LASTSYNCHRO", "REZI1", "REZI2", "REZIC",
          "NAZWAPC", "KOMENTARZ"}},
        {"KONFIGURACJA",
         {"IDD", "AKTYWNE_TRYBY", "PORT_COM", "REZC", "REZI1", "LANG", "REZI2", "REZI3", "REZC1"}},
    };
    return tables;
}

const QStringList requiredProcedures = {"P_UPDATEOBIEKT_TEMP", "P_WYNIKI_UI", "P_SELECT_OBJECTS",
                                        "P_SELECT_WYNIKI", "P_SELECTDATES"};

// Classifies the failure by the engine's message text, checked without regard to case. The lock
// test comes first, any other text gets the general message, and the engine's own text is always
// appended.
QString openFailureMessage(const QString &file, const QSqlError &error) {
    const QString engineText = error.text();
    if (engineText.contains("already opened", Qt::CaseInsensitive) ||
        engineText.contains("lock", Qt::CaseInsensitive))
        return QObject::tr("The database \"%1\" is in use by another running copy of the program, "
                           "perhaps another user's on this computer. Close that copy and start the "
                           "program again.\n\n%2")
            .arg(file, engineText);
    if (engineText.contains("not a valid database", Qt::CaseInsensitive) ||
        engineText.contains("unsupported on-disk structure", Qt::CaseInsensitive))
        return QObject::tr("The file \"%1\" is not a database of this program.\n\n%2").arg(file, engineText);
    return QObject::tr("The database \"%1\" could not be opened.\n\n%2").arg(file, engineText);
}

} // namespace

Database::Database(QString connectionName)
    : connectionName_(std::move(connectionName)) {}

// The connection is removed only here; close() alone leaves it registered for the next open().
Database::~Database() {
    close();
    if (QSqlDatabase::contains(connectionName_))
        QSqlDatabase::removeDatabase(connectionName_);
}

void Database::open(const QString &file) {
    close();
    const QFileInfo info(file);
    // These checks run before any connection is made, so a missing or odd path gets a plain
    // message rather than an engine error.
    if (!info.exists())
        throw KxError(QObject::tr("The database file \"%1\" was not found. It belongs beside the program; "
                                  "reinstall the program or restore the file from a backup.")
                          .arg(file));
    if (!info.isFile())
        throw KxError(QObject::tr("\"%1\" is not a database file.").arg(file));

    QSqlDatabase db = prepareConnection();
    // The named connection may have been used for a server before, so host and port are reset to
    // make this a local file connection.
    db.setHostName(QString());
    db.setPort(-1);
    db.setDatabaseName(info.absoluteFilePath());
    db.setUserName(userName);
    db.setPassword(password);
    // Text is exchanged as UTF-8 on both kinds of connection.
    db.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8");
    if (!db.open()) {
        const QString message = openFailureMessage(info.absoluteFilePath(), db.lastError());
        throw KxError(message);
    }
    // file_ must be set before the schema check, whose message names it.
    file_ = info.absoluteFilePath();
    server_ = false;
    checkAndUpgradeSchema();
}

QSqlDatabase Database::prepareConnection() {
    // database(name, false) returns the registered connection without opening it. addDatabase
    // registers a new one for the QIBASE driver.
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : QSqlDatabase::addDatabase("QIBASE", connectionName_);
    // An invalid connection means Qt has no QIBASE driver loaded.
    if (!db.isValid())
        throw KxError(QObject::tr("The database driver for Firebird is not available."));
    return db;
}

void Database::open(const DatabaseTarget &target, const QString &password) {
    close();
    QSqlDatabase db = prepareConnection();
    db.setHostName(target.host);
    db.setPort(target.port);
    db.setDatabaseName(target.path);
    db.setUserName(target.user);
    db.setPassword(password);
    db.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8");
    // The connection string is built before the open, and on success it becomes file_ for messages
    // and callers.
    const QString where = target.connectionString();
    if (!db.open()) {
        const QSqlError error = db.lastError();
        const QString engineText = error.text().trimmed();
        // Login, network and other failures each get their own exception, with translatable text
        // and the trimmed engine text.
        switch (classifyDatabaseError(error)) {
        case DatabaseFault::LoginRejected:
            throw LoginRejected(StoreTexts::text("loginRejected",
                                                 "The database server %1 refused the user name \"%2\" "
                                                 "or the password.\n\n%3")
                                    .arg(target.host, target.user, engineText));
        case DatabaseFault::ServerUnreachable:
        case DatabaseFault::ConnectionLost:
            throw ConnectionLostError(StoreTexts::text("serverUnreachable",
                                                       "The database server %1 (port %2) cannot be "
                                                       "reached. Check that it is running and that this "
                                                       "computer can reach it over the network.\n\n%3")
                                          .arg(target.host)
                                          .arg(target.port)
                                          .arg(engineText));
        default:
            throw KxError(StoreTexts::text("serverOpenFailed",
                                           "The database \"%1\" on the server %2 could not be opened. "
                                           "Check the database path or alias in the database settings."
                                           "\n\n%3")
                              .arg(target.path, target.host, engineText));
        }
    }
    file_ = where;
    server_ = true;
    checkAndUpgradeSchema();
}

void Database::checkAndUpgradeSchema() {
    // Any exception from the check or the upgrade closes the connection and is rethrown unchanged.
    try {
        checkSchema();
        SchemaUpgrade::run(connection());
    } catch (...) {
        close();
        throw;
    }
}

void Database::checkSchema() {
    QSqlDatabase db = connection();
    QSqlQuery columns(db);
    columns.setForwardOnly(true);
    // One query reads every column of every user table. trim strips the blanks Firebird pads
    // catalogue names with.
    SqlRun::exec(columns, "select trim(RDB$RELATION_NAME), trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                          "where RDB$SYSTEM_FLAG = 0");
    // Maps each table name to the set of its column names.
    QHash<QString, QSet<QString>> present;
    while (columns.next())
        present[columns.value(0).toString()].insert(columns.value(1).toString());
    columns.finish();

    QStringList missing;
    for (const RequiredTable &table : requiredTables()) {
        const auto it = present.constFind(table.name);
        // A missing table is reported once, without listing its columns.
        if (it == present.constEnd()) {
            missing << QString::fromLatin1(table.name);
            continue;
        }
        for (const QString &column : table.columns)
            if (!it->contains(column))
                missing << QString::fromLatin1(table.name) + '.' + column;
    }
    QSqlQuery procedures(db);
    procedures.setForwardOnly(true);
    SqlRun::exec(procedures, "select trim(RDB$PROCEDURE_NAME) from RDB$PROCEDURES");
    QSet<QString> presentProcedures;
    while (procedures.next())
        presentProcedures.insert(procedures.value(0).toString());
    procedures.finish();
    for (const QString &procedure : requiredProcedures)
        if (!presentProcedures.contains(procedure))
            missing << procedure;

    // All gaps go into one message, such as "missing: WYNIKI.DANE4, P_SELECTDATES".
    if (!missing.isEmpty())
        throw KxError(QObject::tr("The file \"%1\" is not a database of this program (missing: %2).")
                          .arg(file_, missing.join(", ")));
}

void Database::close() {
    // There is nothing to do when no connection was ever made.
    if (!QSqlDatabase::contains(connectionName_))
        return;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isOpen())
        db.close();
}

bool Database::isOpen() const {
    // False when the connection was never created or is closed.
    return QSqlDatabase::contains(connectionName_) && QSqlDatabase::database(connectionName_, false).isOpen();
}

QSqlDatabase Database::connection() const {
    // This does not open the connection: callers get it as open() left it, or an invalid one if
    // none was ever made.
    return QSqlDatabase::database(connectionName_, false);
}
