/*
 * Builds a throwaway database for each test. The constructor copies the schema template into the
 * fixture's temporary folder and opens the main connection under a UUID-based name, so several
 * fixtures can be open at once. exec writes through the main connection; scalarFromSecond reads
 * through a second connection that is made on first use and then kept.
 */
#include "TestDatabase.h"

#include "KxError.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

namespace {
QString uniqueName(const char *prefix) {
    // The prefix is followed by the UUID as 32 hex digits, without braces or dashes.
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128);
}
} // namespace

QString TestDatabase::templatePath() {
    return QStringLiteral(KX_TEMPLATE_DB);
}

TestDatabase::TestDatabase() {
    path_ = dir_.filePath("KRVbase.fb");
    if (!QFile::copy(templatePath(), path_))
        throw std::runtime_error("cannot copy the template database " KX_TEMPLATE_DB);
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    database_ = std::make_unique<Database>(uniqueName("test_"));
    database_->open(path_);
}

// The second connection is closed and unregistered before the main one goes. The temporary folder
// is declared first, so it is destroyed last, after both connections are closed.
TestDatabase::~TestDatabase() {
    if (!secondName_.isEmpty()) {
        QSqlDatabase::database(secondName_, false).close();
        QSqlDatabase::removeDatabase(secondName_);
    }
    database_.reset();
}

void TestDatabase::closeConnections() {
    if (!secondName_.isEmpty())
        QSqlDatabase::database(secondName_, false).close();
    database_->close();
}

QSqlDatabase TestDatabase::second() {
    // Registered once with the same user, password and UTF8 character set as the main connection.
    // Later calls only look it up, and passing false keeps database() from opening it again.
    if (secondName_.isEmpty()) {
        secondName_ = uniqueName("second_");
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", secondName_);
        db.setDatabaseName(path_);
        db.setUserName(Database::userName);
        db.setPassword(Database::password);
        db.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8");
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
    }
    return QSqlDatabase::database(secondName_, false);
}

// Each statement gets its own transaction. It is committed on success; on failure it is rolled
// back and an exception is thrown carrying the statement and the driver's message.
void TestDatabase::exec(const QString &sql) {
    QSqlDatabase connection = db();
    connection.transaction();
    QSqlQuery query(connection);
    if (!query.exec(sql)) {
        const QString error = query.lastError().text();
        connection.rollback();
        throw std::runtime_error((sql + ": " + error).toStdString());
    }
    query.finish();
    connection.commit();
}

QVariant TestDatabase::scalarFromSecond(const QString &sql) {
    // A fresh transaction each time, so the read sees what was committed up to now.
    QSqlDatabase connection = second();
    connection.transaction();
    QSqlQuery query(connection);
    if (!query.exec(sql))
        throw std::runtime_error((sql + ": " + query.lastError().text()).toStdString());
    // Only the first column of the first row is read; a query with no rows gives a null QVariant.
    const QVariant value = query.next() ? query.value(0) : QVariant();
    query.finish();
    connection.commit();
    return value;
}
