#include "StoreProcedures.h"

#include "KxError.h"
#include "SqlRun.h"
#include "WallClock.h"

#include <QSqlQuery>

StoreProcedures::StoreProcedures(QSqlDatabase db)
    : db_(std::move(db)) {}

int StoreProcedures::updateObjectTemp(int idDev, int idoInDev, const QString &nazwaDev, bool *added) {
    int idObj = 0;
    // A procedure that returns values stays uncommitted until its statement is finished, so the
    // statement is finished inside the transaction before the commit.
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        SqlRun::prepare(query, "execute procedure P_UPDATEOBIEKT_TEMP(:IDDEV, :IDO_INDEV, :NAZWA_DEV, "
                               ":NAZWA_LONG, :OPIS, :REZI1)");
        query.bindValue(":IDDEV", idDev);
        query.bindValue(":IDO_INDEV", idoInDev);
        query.bindValue(":NAZWA_DEV", nazwaDev.left(20));
        query.bindValue(":NAZWA_LONG", QString(""));
        query.bindValue(":OPIS", QString(""));
        query.bindValue(":REZI1", 0);
        SqlRun::exec(query);
        if (!query.next())
            throw KxError(QObject::tr("P_UPDATEOBIEKT_TEMP returned no object key."));
        idObj = query.value(0).toInt();
        query.finish();
        if (added)
            *added = writtenByThisTransaction("OBIEKTY", "IDOB = :IDOB", {{":IDOB", idObj}});
    });
    return idObj;
}

bool StoreProcedures::addResult(int idob, const QDateTime &dataCzas, float dane2, int dane3) {
    bool stored = false;
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        SqlRun::prepare(query,
                        "execute procedure P_WYNIKI_UI(:IDOB, :DATACZAS, :DANE1, :DANE2, :DANE3, :DANE4, "
                        ":REZI1, :REZC)");
        query.bindValue(":IDOB", idob);
        // The device's wall-clock reading is stored as its fields say. Bound as a local time, one
        // in a daylight-saving gap is invalid and would be stored as NULL; the driver writes
        // the date and time fields of the value, so the same fields in UTC keep it exactly.
        query.bindValue(":DATACZAS", WallClock::fields(dataCzas));
        query.bindValue(":DANE1", 0.0);
        query.bindValue(":DANE2", double(dane2));
        query.bindValue(":DANE3", dane3);
        query.bindValue(":DANE4", 0);
        query.bindValue(":REZI1", 0);
        query.bindValue(":REZC", QString(""));
        SqlRun::exec(query);
        query.finish();
        stored = writtenByThisTransaction(
            "WYNIKI", "IDOB = :IDOB and DATACZAS is not distinct from :DATACZAS and DANE3 = :DANE3",
            {{":IDOB", idob}, {":DATACZAS", WallClock::fields(dataCzas)}, {":DANE3", dane3}});
    });
    return stored;
}

// Each row version carries the number of the transaction that wrote it: a row another program
// stored at the same moment, or long before, was written by another transaction. Counting this
// way, two imports of the same data at once each count only what they stored themselves.
bool StoreProcedures::writtenByThisTransaction(const QString &table, const QString &condition,
                                               const QList<std::pair<QString, QVariant>> &values) {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    SqlRun::prepare(query, QStringLiteral("select count(*) from %1 where %2 and RDB$RECORD_VERSION = "
                                          "CURRENT_TRANSACTION")
                               .arg(table, condition));
    for (const auto &[name, value] : values)
        query.bindValue(name, value);
    SqlRun::exec(query);
    const bool written = query.next() && query.value(0).toInt() > 0;
    query.finish();
    return written;
}

void StoreProcedures::selectObjects(int iddx, int sele) {
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        SqlRun::prepare(query, "execute procedure P_SELECT_OBJECTS(:IDDX, :SELE)");
        query.bindValue(":IDDX", iddx);
        query.bindValue(":SELE", sele);
        SqlRun::exec(query);
        query.finish();
    });
}

void StoreProcedures::selectResults(int iddx, int sele) {
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        SqlRun::prepare(query, "execute procedure P_SELECT_WYNIKI(:IDDX, :SELE)");
        query.bindValue(":IDDX", iddx);
        query.bindValue(":SELE", sele);
        SqlRun::exec(query);
        query.finish();
    });
}

void StoreProcedures::selectDates(const QDate &from, const QDate &until) {
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        SqlRun::prepare(query, "execute procedure P_SELECTDATES(:DATA_OD, :DATA_DO)");
        query.bindValue(":DATA_OD", from);
        query.bindValue(":DATA_DO", until);
        SqlRun::exec(query);
        query.finish();
    });
}
