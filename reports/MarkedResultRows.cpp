#include "MarkedResultRows.h"

#include "DisplayFormat.h"
#include "QueryTexts.h"
#include "SqlRun.h"
#include "WallClock.h"

#include <QSqlQuery>

void MarkedResultRows::read(const std::function<void(const FlatRow &)> &emitRow) const {
    QSqlDatabase db = db_;
    SqlRun::ensureConnected(db);
    // One read transaction for the pass, ended however the pass ends.
    const bool ownTransaction = db.transaction();
    try {
        readRows(db, emitRow);
    } catch (...) {
        if (ownTransaction)
            db.rollback();
        throw;
    }
    if (ownTransaction)
        db.commit();
}

void MarkedResultRows::readRows(QSqlDatabase &db, const std::function<void(const FlatRow &)> &emitRow) const {
    // The objects in the report's order, then each one's results through the index on (IDOB,
    // DATACZAS): one query joining and ordering all results would make the engine sort every
    // result with its texts, on disk.
    QSqlQuery objects(db);
    objects.setForwardOnly(true);
    SqlRun::prepare(objects, QueryTexts::markedObjects(QStringLiteral("IDOB, NAZWA_DEV, OPIS"), tieOrder_));
    objects.bindValue(QStringLiteral(":IDdev"), deviceKind_);
    SqlRun::exec(objects);
    QSqlQuery results(db);
    results.setForwardOnly(true);
    SqlRun::prepare(results, QueryTexts::markedResults(QStringLiteral("DATACZAS, DANE2, REZC")));
    FlatRow row;
    while (objects.next()) {
        row.animal = objects.value(1).toString();
        row.description = objects.value(2).toString();
        results.bindValue(QStringLiteral(":IDobj"), objects.value(0));
        SqlRun::exec(results);
        while (results.next()) {
            row.measured = WallClock::fields(results.value(0).toDateTime());
            const QVariant value = results.value(1);
            row.result = value.isNull() ? std::nullopt
                                        : std::optional<double>(DisplayFormat::floatDecimal(value.toFloat()));
            row.comment = results.value(2).toString();
            emitRow(row);
        }
        results.finish();
    }
}
