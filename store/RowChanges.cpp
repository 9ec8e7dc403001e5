/*
 * Writes single-column changes to rows of OBIEKTY, WYNIKI and KONFIGURACJA, and deletes rows, each
 * by its integer key. Every call runs in a transaction of its own through SqlRun::committed, which
 * may rerun the work after a conflict and commits before returning. The setters share update; the
 * replace methods share replaceText, which reads, compares and writes under one row lock.
 */
#include "RowChanges.h"

#include "SqlRun.h"

#include <QSqlQuery>

RowChanges::RowChanges(QSqlDatabase db)
    : db_(std::move(db)) {}

// The statement must have exactly two placeholders, the value first and the key second. A key with
// no row matches nothing and leaves the table unchanged.
void RowChanges::update(const QString &text, const QVariant &value, int key) {
    // The query is built inside the work because committed may run the work again after a
    // conflict.
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        SqlRun::prepare(query, text);
        query.bindValue(0, value);
        query.bindValue(1, key);
        SqlRun::exec(query);
        query.finish();
    });
}

void RowChanges::setObjectMark(int idob, int rezi2) {
    update("update OBIEKTY set REZI2 = ? where IDOB = ?", rezi2, idob);
}

void RowChanges::setObjectDescription(int idob, const QString &opis) {
    update("update OBIEKTY set OPIS = ? where IDOB = ?", opis, idob);
}

void RowChanges::setObjectPicture(int idob, const QByteArray &jpeg) {
    update("update OBIEKTY set OBRAZEK = ? where IDOB = ?", jpeg, idob);
}

std::optional<QString> RowChanges::replaceObjectDescription(int idob, const QString &before,
                                                            const QString &opis) {
    return replaceText("OBIEKTY", "OPIS", "IDOB", idob, before, opis);
}

std::optional<QString> RowChanges::replaceResultComment(int idwyn, const QString &before,
                                                        const QString &rezc) {
    return replaceText("WYNIKI", "REZC", "IDWYN", idwyn, before, rezc);
}

std::optional<QString> RowChanges::replaceText(const QString &table, const QString &column,
                                               const QString &keyColumn, int key, const QString &before,
                                               const QString &text) {
    std::optional<QString> stored;
    SqlRun::committed(db_, [&] {
        // committed may run this work again after a conflict, and clearing here keeps a text read
        // by an earlier attempt from being returned.
        stored.reset();
        // The row is locked from the reading to the writing, so no other save comes in between.
        QSqlQuery read(db_);
        read.setForwardOnly(true);
        SqlRun::prepare(
            read, QStringLiteral("select %1 from %2 where %3 = ? with lock").arg(column, table, keyColumn));
        read.bindValue(0, key);
        SqlRun::exec(read);
        // A missing row stores nothing and returns nothing, the same result a successful write
        // gives.
        if (!read.next()) {
            read.finish();
            return;
        }
        const QString now = read.value(0).toString();
        read.finish();
        // For example, with before "old" and the row now holding "new", "new" is returned and the
        // write is skipped.
        if (now != before) {
            stored = now;
            return;
        }
        QSqlQuery write(db_);
        SqlRun::prepare(write,
                        QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(table, column, keyColumn));
        write.bindValue(0, text);
        write.bindValue(1, key);
        SqlRun::exec(write);
        write.finish();
    });
    return stored;
}

void RowChanges::setResultMark(int idwyn, int rezi1) {
    update("update WYNIKI set REZI1 = ? where IDWYN = ?", rezi1, idwyn);
}

void RowChanges::setResultComment(int idwyn, const QString &rezc) {
    update("update WYNIKI set REZC = ? where IDWYN = ?", rezc, idwyn);
}

void RowChanges::setLanguage(int idd, int lang) {
    update("update KONFIGURACJA set LANG = ? where IDD = ?", lang, idd);
}

void RowChanges::deleteResult(int idwyn) {
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        SqlRun::prepare(query, "delete from WYNIKI where IDWYN = ?");
        query.bindValue(0, idwyn);
        SqlRun::exec(query);
        query.finish();
    });
}

void RowChanges::deleteObject(int idob) {
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        SqlRun::prepare(query, "delete from OBIEKTY where IDOB = ?");
        query.bindValue(0, idob);
        SqlRun::exec(query);
        query.finish();
    });
}
