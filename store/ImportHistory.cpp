/*
 * Writes and reads rows of IMPORTY for ImportSummary values. add takes a new key from generator
 * GEN_IMPORTY_ID and inserts the summary inside a SqlRun::committed transaction, clipping fields
 * to fit. all reads every row back, newest first, converting each column into its summary field.
 */
#include "ImportHistory.h"

#include "SqlRun.h"

#include <QSqlQuery>
#include <QSysInfo>
#include <QVariant>

ImportHistory::ImportHistory(QSqlDatabase db)
    : db_(std::move(db)) {}

int ImportHistory::add(const ImportSummary &summary) {
    int id = 0;
    SqlRun::committed(db_, [&] {
        QSqlQuery key(db_);
        // The key is taken from the generator before the insert, so the same value can be both
        // stored and returned to the caller.
        SqlRun::exec(key, "select GEN_ID(GEN_IMPORTY_ID, 1) from RDB$DATABASE");
        key.next();
        id = key.value(0).toInt();
        key.finish();

        QSqlQuery query(db_);
        SqlRun::prepare(query,
                        "insert into IMPORTY (IDIMP, DATA_IMPORTU, CZAS_MS, NUMER_SER, FIRMWARE, IDDEV, "
                        "STAN, OBIEKTY, OBIEKTY_NOWE, OBIEKTY_ZNANE, WYNIKI, WYNIKI_NOWE, WYNIKI_ZNANE, "
                        "POMINIETE, PUSTE, KOMPUTER) values (:id, :started, :ms, :serial, :firmware, :kind, "
                        ":outcome, :objects, :objectsNew, :objectsKnown, :results, :resultsNew, "
                        ":resultsKnown, :skipped, :empty, :computer)");
        query.bindValue(":id", id);
        // Stored as the local wall-clock time, like the measurements.
        query.bindValue(":started", QDateTime(summary.started.date(), summary.started.time()));
        // The column takes an int, so a duration over INT_MAX ms (about 24.8 days) is stored as
        // INT_MAX.
        query.bindValue(":ms", int(qMin<qint64>(summary.durationMs, INT_MAX)));
        // Serial and firmware are cut to 20 and 10 bytes. Latin-1 maps each byte to one character,
        // so the stored texts have at most that many characters.
        query.bindValue(":serial", QString::fromLatin1(summary.serialNumber.left(20)));
        query.bindValue(":firmware", QString::fromLatin1(summary.firmware.left(10)));
        query.bindValue(":kind", summary.kind);
        query.bindValue(":outcome", int(summary.outcome));
        query.bindValue(":objects", summary.objectsRead);
        query.bindValue(":objectsNew", summary.objectsNew);
        query.bindValue(":objectsKnown", summary.objectsKnown);
        query.bindValue(":results", summary.resultsRead);
        query.bindValue(":resultsNew", summary.resultsNew);
        query.bindValue(":resultsKnown", summary.resultsKnown);
        query.bindValue(":skipped", summary.skippedImpossible);
        query.bindValue(":empty", summary.emptyReplies);
        // An empty computer name falls back to this machine's host name; either one is cut to 63
        // characters.
        query.bindValue(
            ":computer",
            (summary.computer.isEmpty() ? QSysInfo::machineHostName() : summary.computer).left(63));
        SqlRun::exec(query);
        query.finish();
    });
    return id;
}

QList<ImportSummary> ImportHistory::all() const {
    QList<ImportSummary> summaries;
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    SqlRun::exec(query, "select IDIMP, DATA_IMPORTU, CZAS_MS, NUMER_SER, FIRMWARE, IDDEV, STAN, OBIEKTY, "
                        "OBIEKTY_NOWE, OBIEKTY_ZNANE, WYNIKI, WYNIKI_NOWE, WYNIKI_ZNANE, POMINIETE, PUSTE, "
                        "KOMPUTER from IMPORTY order by DATA_IMPORTU desc, IDIMP desc");
    while (query.next()) {
        ImportSummary s;
        s.id = query.value(0).toInt();
        s.started = query.value(1).toDateTime();
        s.durationMs = query.value(2).toLongLong();
        // toLatin1 reverses the Latin-1 conversion used in add.
        s.serialNumber = query.value(3).toString().toLatin1();
        s.firmware = query.value(4).toString().toLatin1();
        s.kind = query.value(5).toInt();
        s.outcome = ImportSummary::Outcome(query.value(6).toInt());
        s.objectsRead = query.value(7).toInt();
        s.objectsNew = query.value(8).toInt();
        s.objectsKnown = query.value(9).toInt();
        s.resultsRead = query.value(10).toInt();
        s.resultsNew = query.value(11).toInt();
        s.resultsKnown = query.value(12).toInt();
        s.skippedImpossible = query.value(13).toInt();
        s.emptyReplies = query.value(14).toInt();
        s.computer = query.value(15).toString();
        summaries << s;
    }
    query.finish();
    return summaries;
}
