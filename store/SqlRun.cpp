#include "SqlRun.h"

#include "ConnectionLostError.h"
#include "DatabaseFault.h"
#include "StoreTexts.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

namespace SqlRun {

namespace {

// A conflict with another connection, raised inside `committed` to run its work again.
class ConflictError : public KxError {
public:
    using KxError::KxError;
};

// Connections whose link to the server broke, by driver: the queries of a connection share it.
QSet<const QSqlDriver *> &lostConnections() {
    static QSet<const QSqlDriver *> lost;
    return lost;
}

QString connectionLostText() {
    return StoreTexts::text("connectionLost",
                            "The connection to the database server was lost. What was stored before "
                            "stays; the step that was running was not finished. The program connects "
                            "again at the next step once the server can be reached.");
}

bool reopen(QSqlDatabase db) {
    db.close();
    if (!db.open())
        return false;
    lostConnections().remove(db.driver());
    return true;
}

bool ofMainThread(const QSqlDriver *driver) {
    const QCoreApplication *application = QCoreApplication::instance();
    return !application || driver->thread() == application->thread();
}

QSqlDatabase connectionOf(const QSqlDriver *driver) {
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.driver() == driver)
            return db;
    }
    return {};
}

[[noreturn]] void fail(const QSqlDriver *driver, const QSqlError &error) {
    switch (classifyDatabaseError(error)) {
    case DatabaseFault::ConnectionLost:
    case DatabaseFault::ServerUnreachable: {
        if (ofMainThread(driver)) {
            lostConnections().insert(driver);
            // A short break of the line is over by the next step when the connection comes back now.
            if (QSqlDatabase db = connectionOf(driver); db.isValid())
                reopen(db);
        }
        throw ConnectionLostError(connectionLostText() + "\n\n" + error.text().trimmed());
    }
    case DatabaseFault::Conflict:
        throw ConflictError(error.text().trimmed());
    default:
        throw KxError(error.text().trimmed());
    }
}

// A server connection's link can break while the program is idle: nothing tells until the next
// statement. A trivial query finds out before a step starts.
bool linkAnswers(QSqlDatabase db) {
    if (db.hostName().isEmpty())
        return true;
    QSqlQuery probe(db);
    probe.setForwardOnly(true);
    const bool answered = probe.exec(QStringLiteral("select 1 from RDB$DATABASE")) && probe.next();
    const QSqlError error = probe.lastError();
    probe.finish();
    if (answered)
        return true;
    switch (classifyDatabaseError(error)) {
    case DatabaseFault::ConnectionLost:
    case DatabaseFault::ServerUnreachable:
        lostConnections().insert(db.driver());
        return false;
    default:
        return true;
    }
}

} // namespace

void open(QSqlDatabase db) {
    if (!db.open())
        fail(db.driver(), db.lastError());
}

void prepare(QSqlQuery &query, const QString &text) {
    if (!query.prepare(text))
        fail(query.driver(), query.lastError());
}

void exec(QSqlQuery &query) {
    if (!query.exec())
        fail(query.driver(), query.lastError());
}

void exec(QSqlQuery &query, const QString &text) {
    if (!query.exec(text))
        fail(query.driver(), query.lastError());
}

void ensureConnected(QSqlDatabase db) {
    if (!lostConnections().contains(db.driver()) && linkAnswers(db))
        return;
    if (!reopen(db))
        throw ConnectionLostError(connectionLostText() + "\n\n" + db.lastError().text().trimmed());
}

bool isConnected(QSqlDatabase db) {
    return db.isOpen() && !lostConnections().contains(db.driver()) && linkAnswers(db);
}

bool reconnect(QSqlDatabase db) {
    return reopen(db);
}

void committed(QSqlDatabase db, const std::function<void()> &work) {
    ensureConnected(db);
    for (int attempt = 1;; ++attempt) {
        try {
            if (!db.transaction())
                fail(db.driver(), db.lastError());
            try {
                work();
                if (!db.commit())
                    fail(db.driver(), db.lastError());
            } catch (...) {
                db.rollback();
                throw;
            }
            return;
        } catch (const ConflictError &conflict) {
            if (attempt >= conflictAttempts)
                throw KxError(StoreTexts::text("conflict", "Another program is changing the same records "
                                                           "just now. Try again in a moment.") +
                              "\n\n" + conflict.message());
            // The other transaction has ended by now (transactions wait for each other); a short,
            // varied pause keeps two programs from meeting again in step.
            QThread::msleep(10 * attempt + QRandomGenerator::global()->bounded(20));
        }
    }
}

} // namespace SqlRun
