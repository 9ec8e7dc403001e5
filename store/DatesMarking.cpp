/*
 * Runs the date marking inside one SqlRun::committed call. It reads the lowest and highest IDWYN,
 * runs the result update over consecutive key ranges, then runs one object update, reporting
 * progress after each step. A cancel from the progress callback throws Cancelled out of the
 * transaction, and run turns that into false.
 */
#include "DatesMarking.h"

#include "SqlRun.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Raised inside the transaction to roll it back when the marking is cancelled.
struct Cancelled {};

// The mark a result gets; a result without a time is outside every range.
const char *const markResults =
    "update WYNIKI set REZI1 = iif(DATACZAS >= :DATA_OD and DATACZAS < :DATA_DO, 1, 0) "
    "where IDWYN between :FIRST_KEY and :LAST_KEY "
    "and REZI1 is distinct from iif(DATACZAS >= :DATA_OD and DATACZAS < :DATA_DO, 1, 0)";

const char *const markObjects =
    "update OBIEKTY O set O.REZI2 = 1 where O.REZI2 is distinct from 1 and exists "
    "(select 1 from WYNIKI W where W.IDOB = O.IDOB and W.DATACZAS >= :DATA_OD and W.DATACZAS < :DATA_DO)";

} // namespace

DatesMarking::DatesMarking(QSqlDatabase db, const QDate &from, const QDate &until)
    : db_(std::move(db))
    , from_(from)
    , until_(until) {}

bool DatesMarking::run(const Progress &progress, int resultsPerBatch) {
    // A batch size below 1 is raised to 1, so the loop always advances.
    const qint64 step = std::max(1, resultsPerBatch);
    try {
        SqlRun::committed(db_, [&] {
            QSqlQuery keys(db_);
            keys.setForwardOnly(true);
            SqlRun::exec(keys, QStringLiteral("select min(IDWYN), max(IDWYN) from WYNIKI"));
            keys.next();
            // min over an empty WYNIKI is null, so any is false and the result loop is skipped;
            // the object update still runs.
            const bool any = !keys.value(0).isNull();
            const qint64 first = keys.value(0).toLongLong();
            const qint64 last = keys.value(1).toLongLong();
            keys.finish();

            QSqlQuery results(db_);
            SqlRun::prepare(results, QString::fromLatin1(markResults));
            // Example: keys 1–120000 with a step of 50000 give the ranges 1–50000, 50001–100000
            // and 100001–120000. Gaps in the keys just make some batches touch fewer rows.
            for (qint64 low = first; any && low <= last; low += step) {
                results.bindValue(QStringLiteral(":DATA_OD"), from_);
                results.bindValue(QStringLiteral(":DATA_DO"), until_);
                results.bindValue(QStringLiteral(":FIRST_KEY"), low);
                results.bindValue(QStringLiteral(":LAST_KEY"), std::min(last, low + step - 1));
                SqlRun::exec(results);
                // Dividing by the key span plus two keeps the share below 1 after the last batch
                // (120000/120001 in the example above), so 1.0 is reported only once the objects
                // are marked.
                const double done =
                    double(std::min(last, low + step - 1) - first + 1) / double(last - first + 2);
                if (progress && !progress(done))
                    throw Cancelled();
            }
            results.finish();

            QSqlQuery objects(db_);
            SqlRun::prepare(objects, QString::fromLatin1(markObjects));
            objects.bindValue(QStringLiteral(":DATA_OD"), from_);
            objects.bindValue(QStringLiteral(":DATA_DO"), until_);
            SqlRun::exec(objects);
            objects.finish();
            // Cancelling at this last report still discards everything, because the throw comes
            // before the transaction's work function returns.
            if (progress && !progress(1.0))
                throw Cancelled();
        });
    } catch (const Cancelled &) {
        return false;
    }
    return true;
}
