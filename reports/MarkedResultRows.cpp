#include "MarkedResultRows.h"

#include "DisplayFormat.h"
#include "KxError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString rowsQuery = QStringLiteral("select o.NAZWA_DEV, o.OPIS, w.DATACZAS, w.DANE2, w.REZC\n"
                                         "from OBIEKTY o join WYNIKI w on w.IDOB = o.IDOB\n"
                                         "where o.IDDEV = :IDdev and o.REZI2 = 1 and w.REZI1 = 1\n"
                                         "order by o.REZI1, o.NAZWA_LONG, o.IDOB, w.DATACZAS");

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
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(rowsQuery);
    query.bindValue(QStringLiteral(":IDdev"), deviceKind_);
    if (!query.exec())
        throw KxError(query.lastError().text());
    FlatRow row;
    while (query.next()) {
        row.animal = query.value(0).toString();
        row.description = query.value(1).toString();
        row.measured = query.value(2).toDateTime();
        const QVariant value = query.value(3);
        row.result = value.isNull() ? std::nullopt
                                    : std::optional<double>(DisplayFormat::floatDecimal(value.toFloat()));
        row.comment = query.value(4).toString();
        emitRow(row);
    }
}
