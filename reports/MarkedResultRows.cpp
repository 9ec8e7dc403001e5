#include "MarkedResultRows.h"

#include "DisplayFormat.h"
#include "KxError.h"
#include "WallClock.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The objects in the report's order, then each one's results through the index on (IDOB,
// DATACZAS): one query joining and ordering all results would make the engine sort every result
// with its texts, on disk.
const QString objectsQuery = QStringLiteral("select IDOB, NAZWA_DEV, OPIS from OBIEKTY\n"
                                            "where IDDEV = :IDdev and REZI2 = 1\n"
                                            "order by REZI1, NAZWA_LONG, IDOB");
const QString resultsQuery = QStringLiteral("select DATACZAS, DANE2, REZC from WYNIKI\n"
                                            "where IDOB = :IDobj and REZI1 = 1\n"
                                            "order by IDOB, DATACZAS");

void run(QSqlQuery &query) {
    if (!query.exec())
        throw KxError(query.lastError().text());
}

} // namespace

void MarkedResultRows::read(const std::function<void(const FlatRow &)> &emitRow) const {
    // One read transaction for the pass, ended however the pass ends.
    QSqlDatabase db = db_;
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
    QSqlQuery objects(db);
    objects.setForwardOnly(true);
    objects.prepare(objectsQuery);
    objects.bindValue(QStringLiteral(":IDdev"), deviceKind_);
    run(objects);
    QSqlQuery results(db);
    results.setForwardOnly(true);
    results.prepare(resultsQuery);
    FlatRow row;
    while (objects.next()) {
        row.animal = objects.value(1).toString();
        row.description = objects.value(2).toString();
        results.bindValue(QStringLiteral(":IDobj"), objects.value(0));
        run(results);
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
