/*
 * Each call hands one kind of change to RowChanges or StoreProcedures, and text is cut to its
 * column width on every store path. The bulk deletions first read the wanted keys in one committed
 * read, then delete row by row through RowChanges.
 */
#include "ListDataChanges.h"

#include "QueryTexts.h"
#include "SqlRun.h"
#include "StoreProcedures.h"
#include "TextLimits.h"

#include <QSqlQuery>

ListDataChanges::ListDataChanges(QSqlDatabase db)
    : db_(db)
    , rows_(db) {}

void ListDataChanges::storeDescription(int idob, const QString &text) {
    rows_.setObjectDescription(idob, TextLimits::cutToWidth(text, descriptionWidth));
}

void ListDataChanges::storeComment(int idwyn, const QString &text) {
    rows_.setResultComment(idwyn, TextLimits::cutToWidth(text, commentWidth));
}

void ListDataChanges::setObjectMark(int idob, int mark) {
    rows_.setObjectMark(idob, mark);
}

void ListDataChanges::setResultMark(int idwyn, int mark) {
    rows_.setResultMark(idwyn, mark);
}

void ListDataChanges::markAllObjects(int iddev, bool unmark) {
    // The procedure takes the unmark flag as 1 or 0.
    StoreProcedures(db_).selectObjects(iddev, unmark ? 1 : 0);
}

void ListDataChanges::markAllResults(int idob, bool unmark) {
    StoreProcedures(db_).selectResults(idob, unmark ? 1 : 0);
}

std::optional<QString> ListDataChanges::replaceDescription(int idob, const QString &before,
                                                           const QString &text) {
    return rows_.replaceObjectDescription(idob, before, TextLimits::cutToWidth(text, descriptionWidth));
}

std::optional<QString> ListDataChanges::replaceComment(int idwyn, const QString &before,
                                                       const QString &text) {
    return rows_.replaceResultComment(idwyn, before, TextLimits::cutToWidth(text, commentWidth));
}

QList<int> ListDataChanges::resultKeys(int idob, bool markedOnly) {
    QList<int> keys;
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        // The statement text depends on markedOnly and binds the object key by name.
        SqlRun::prepare(query, QueryTexts::resultKeys(markedOnly));
        query.bindValue(QStringLiteral(":IDobj"), idob);
        SqlRun::exec(query);
        while (query.next())
            keys << query.value(0).toInt();
        query.finish();
    });
    return keys;
}

bool ListDataChanges::hasResults(int idob) {
    bool any = false;
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        // Reads at most one row, since only whether any result exists matters.
        SqlRun::prepare(query, "select first 1 1 from WYNIKI where IDOB = ?");
        query.bindValue(0, idob);
        SqlRun::exec(query);
        any = query.next();
        query.finish();
    });
    return any;
}

int ListDataChanges::deleteObject(int idob) {
    const QList<int> keys = resultKeys(idob, false);
    // Results are deleted before their object, and the returned count leaves the object out.
    for (int idwyn : keys)
        rows_.deleteResult(idwyn);
    rows_.deleteObject(idob);
    return int(keys.size());
}

int ListDataChanges::deleteMarkedResults(int idob) {
    // The keys are taken as a whole first, so deleting one result cannot make the walk skip the
    // one after it.
    const QList<int> keys = resultKeys(idob, true);
    for (int idwyn : keys)
        rows_.deleteResult(idwyn);
    return int(keys.size());
}
