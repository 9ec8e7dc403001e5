#include "SqlRun.h"

#include "KxError.h"

#include <QSqlError>

namespace SqlRun {

namespace {
[[noreturn]] void fail(const QSqlError &error) {
    throw KxError(error.text().trimmed());
}
} // namespace

void prepare(QSqlQuery &query, const QString &text) {
    if (!query.prepare(text))
        fail(query.lastError());
}

void exec(QSqlQuery &query) {
    if (!query.exec())
        fail(query.lastError());
}

void exec(QSqlQuery &query, const QString &text) {
    if (!query.exec(text))
        fail(query.lastError());
}

void committed(QSqlDatabase db, const std::function<void()> &work) {
    if (!db.transaction())
        fail(db.lastError());
    try {
        work();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        fail(error);
    }
}

} // namespace SqlRun
