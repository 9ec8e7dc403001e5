/*
 * Tests the table of past imports and the counting done during an import. A copy of the earlier
 * build's database is opened, upgraded twice and compared column by column with a fresh test
 * database, while its existing rows keep their values. ImportHistory round-trips summaries through
 * that table and returns them newest first. ImportTally sorts stored objects and results into new
 * and known across repeated imports. ImportSummaryBuilder turns the events of one import plus the
 * stored counts into at most one summary.
 */
#include "Database.h"
#include "ImportHistory.h"
#include "ImportSummaryBuilder.h"
#include "ImportTally.h"
#include "KxError.h"
#include "SchemaUpgrade.h"
#include "StoreProcedures.h"
#include "TestDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Name, type, length and nullability of every column of a table, in column order.
QStringList columnsOf(QSqlDatabase db, const QString &table) {
    QSqlQuery query(db);
    // Names in the Firebird catalogue are blank-padded CHAR values, hence the trim. A missing null
    // flag becomes 0, so nullable columns print 0 rather than an empty value.
    query.prepare("select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$FIELD_LENGTH, "
                  "coalesce(rf.RDB$NULL_FLAG, 0) from RDB$RELATION_FIELDS rf "
                  "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                  "where rf.RDB$RELATION_NAME = ? order by rf.RDB$FIELD_POSITION");
    query.bindValue(0, table);
    // qFatal ends the whole test process, not just this test.
    if (!query.exec())
        qFatal("column query failed");
    QStringList columns;
    while (query.next())
        columns << QStringLiteral("%1 %2 %3 %4")
                       .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toString());
    return columns;
}

int scalar(QSqlDatabase db, const QString &sql) {
    QSqlQuery query(db);
    // A failed query or an empty result aborts the run, so callers always get a real first column.
    if (!query.exec(sql) || !query.next())
        qFatal("query failed: %s", qPrintable(sql));
    return query.value(0).toInt();
}

ImportSummary sampleSummary(const QDateTime &started, ImportSummary::Outcome outcome) {
    // Every count is set to its own non-zero value, so a field swapped or dropped in the round
    // trip shows up in a comparison. id and computer are left unset.
    ImportSummary s;
    s.started = started;
    s.durationMs = 65432;
    s.serialNumber = "KX012345";
    s.firmware = "1.15";
    s.kind = 6;
    s.outcome = outcome;
    s.objectsRead = 12;
    s.objectsNew = 3;
    s.objectsKnown = 9;
    s.resultsRead = 240;
    s.resultsNew = 40;
    s.resultsKnown = 199;
    s.skippedImpossible = 2;
    s.emptyReplies = 1;
    return s;
}

} // namespace

// The table of past imports: added to databases made by the earlier build without touching their
// data, filled and read back; and the tally of new and known rows during an import.
class TestImports : public QObject {
    Q_OBJECT

private slots:
    void earlierDatabaseGainsTheTableAndKeepsItsData() {
        QTemporaryDir folder;
        const QString file = folder.filePath("KRVbase.fb");
        // The test works on a copy, so the shared fixture file is never changed.
        QVERIFY(QFile::copy(KX_EARLIER_DB, file));
        // Opening upgrades the file (Database::open runs the upgrade); the fixture has no such table.
        QFile schema(KX_TEST_DATA_DIR "/earlier-schema.sql");
        QVERIFY(schema.open(QIODevice::ReadOnly));
        // Proves the IMPORTY table can only come from the upgrade, not from the fixture.
        QVERIFY(!schema.readAll().contains("IMPORTY"));
        // Makes the copy writable for its owner, whatever permissions it came with.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        {
            Database earlier("earlier");
            earlier.open(file);
            StoreProcedures procedures(earlier.connection());
            const int a = procedures.updateObjectTemp(5, 1, "Mucka");
            procedures.addResult(a, QDateTime(QDate(2026, 9, 1), QTime(8, 0)), 390.0f, 258);
            procedures.addResult(a, QDateTime(QDate(2026, 9, 2), QTime(8, 0)), 401.0f, 259);
            QSqlQuery mark(earlier.connection());
            // OPIS and REZI2 are set to recognisable values so the check after the upgrade shows
            // these columns kept their data.
            QVERIFY(mark.exec(
                QString("update OBIEKTY set OPIS = 'z obory 2', REZI2 = 1 where IDOB = %1").arg(a)));
        }

        Database upgraded("upgraded");
        upgraded.open(file);
        // Run twice in a row; the second run must succeed and leave the table as it was.
        SchemaUpgrade::run(upgraded.connection());
        SchemaUpgrade::run(upgraded.connection()); // a second start finds nothing to do
        QSqlDatabase db = upgraded.connection();
        QCOMPARE(scalar(db, "select count(*) from OBIEKTY"), 1);
        QCOMPARE(scalar(db, "select count(*) from WYNIKI"), 2);
        QCOMPARE(scalar(db, "select count(*) from OBIEKTY where OPIS = 'z obory 2' and REZI2 = 1"), 1);

        // The same table as a new database gets from the schema.
        TestDatabase fresh;
        // Name, type, length and nullability must match what a new database gets.
        QCOMPARE(columnsOf(db, "IMPORTY"), columnsOf(fresh.db(), "IMPORTY"));
        QVERIFY(!columnsOf(db, "IMPORTY").isEmpty());
        ImportHistory history(db);
        // add returns the new row's id, which is positive once stored.
        QVERIFY(history.add(sampleSummary(QDateTime(QDate(2026, 12, 1), QTime(9, 30)),
                                          ImportSummary::Outcome::Complete)) > 0);
        QCOMPARE(history.all().size(), 1);

        // Running it on a new database changes nothing either.
        SchemaUpgrade::run(fresh.db());
        QCOMPARE(columnsOf(fresh.db(), "IMPORTY"), columnsOf(db, "IMPORTY"));
    }

    void historyKeepsEverySummaryNewestFirst() {
        TestDatabase t;
        ImportHistory history(t.db());
        const ImportSummary older = sampleSummary(QDateTime(QDate(2026, 11, 30), QTime(17, 5, 9)),
                                                  ImportSummary::Outcome::ConnectionLost);
        ImportSummary newer =
            sampleSummary(QDateTime(QDate(2026, 12, 1), QTime(9, 30, 0)), ImportSummary::Outcome::Complete);
        newer.serialNumber = "KX999999";
        newer.objectsNew = 0;
        newer.computer = "obora-pc";
        // Ids come from insertion order; the newer summary must get the larger id.
        const int olderId = history.add(older);
        const int newerId = history.add(newer);
        QVERIFY(newerId > olderId);
        QCOMPARE(t.scalarFromSecond("select count(*) from IMPORTY").toInt(), 2); // committed

        // Newest first means index 0 holds the summary added last.
        const QList<ImportSummary> all = history.all();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].id, newerId);
        QCOMPARE(all[0].serialNumber, QByteArray("KX999999"));
        QCOMPARE(all[0].objectsNew, 0);
        // Each row names the computer that stored it; this one's when none was given.
        QCOMPARE(all[0].computer, QString("obora-pc"));
        QCOMPARE(all[1].computer, QSysInfo::machineHostName());
        const ImportSummary &back = all[1];
        // Every field of the older summary must come back unchanged.
        QCOMPARE(back.started, older.started);
        QCOMPARE(back.durationMs, older.durationMs);
        QCOMPARE(back.serialNumber, older.serialNumber);
        QCOMPARE(back.firmware, older.firmware);
        QCOMPARE(back.kind, older.kind);
        QCOMPARE(back.outcome, older.outcome);
        QCOMPARE(back.objectsRead, older.objectsRead);
        QCOMPARE(back.objectsNew, older.objectsNew);
        QCOMPARE(back.objectsKnown, older.objectsKnown);
        QCOMPARE(back.resultsRead, older.resultsRead);
        QCOMPARE(back.resultsNew, older.resultsNew);
        QCOMPARE(back.resultsKnown, older.resultsKnown);
        QCOMPARE(back.skippedImpossible, older.skippedImpossible);
        QCOMPARE(back.emptyReplies, older.emptyReplies);
    }

    void tallyTellsNewRowsFromKnownOnes() {
        TestDatabase t;
        ImportTally tally(t.db());
        const QDateTime day(QDate(2026, 10, 1), QTime(7, 0));
        // Objects are numbered 1, 2, … in list order. The first object gets extraOnFirst more
        // results. Result r is dated r days after the day, with value r and r as its last
        // argument, so repeating an import repeats the same rows.
        auto importOnce = [&](const QList<QPair<QString, int>> &objects, int extraOnFirst) {
            tally.start();
            int index = 0;
            for (const auto &[name, results] : objects) {
                const int idob = tally.storeObject(5, ++index, name);
                for (int r = 0; r < results + (index == 1 ? extraOnFirst : 0); ++r)
                    tally.storeResult(idob, day.addDays(r), float(r), r);
            }
            return tally.finish();
        };

        ImportTally::Counts first = importOnce({{"Mucka", 3}, {"Krasula", 2}, {"Pusta", 0}}, 0);
        // First import: 3 new objects and 3+2+0 = 5 new results.
        QCOMPARE(first.objectsNew, 3);
        QCOMPARE(first.objectsKnown, 0);
        QCOMPARE(first.resultsNew, 5);
        QCOMPARE(first.resultsKnown, 0);

        // The device again, with one more result on the first animal and one more animal.
        ImportTally::Counts second = importOnce({{"Mucka", 3}, {"Krasula", 2}, {"Pusta", 0}, {"Nowa", 4}}, 1);
        // Second import: only Nowa is a new object. The first object now sends 4 results, 3 known
        // and 1 new, and Nowa adds 4 new ones, giving 5 new. The 3+2 repeated results are known.
        QCOMPARE(second.objectsNew, 1);
        QCOMPARE(second.objectsKnown, 3);
        QCOMPARE(second.resultsNew, 5);
        QCOMPARE(second.resultsKnown, 5);

        // A result the database refuses counts as neither; one sent twice is known the second time.
        tally.start();
        const int idob = tally.storeObject(5, 1, "Mucka");
        // The same result twice a year later: new the first time, known the second.
        tally.storeResult(idob, day.addYears(1), 1.0f, 900);
        tally.storeResult(idob, day.addYears(1), 1.0f, 900);
        // The unknown object id makes storeResult throw, and that result enters neither count.
        QVERIFY_THROWS_EXCEPTION(KxError, tally.storeResult(999999, day, 1.0f, 1));
        const ImportTally::Counts third = tally.finish();
        QCOMPARE(third.objectsKnown, 1);
        QCOMPARE(third.resultsNew, 1);
        QCOMPARE(third.resultsKnown, 1);
        // 5 + 5 + 1 = 11 rows are stored, seen through a second connection.
        QCOMPARE(t.scalarFromSecond("select count(*) from WYNIKI").toInt(), 11);
    }

    // How an import ended and what it read: the import's own counts when it got as far as counting,
    // else what reached the store; a stop or a lost line outranks a completed list.
    void summaryTellsHowTheImportEnded_data() {
        QTest::addColumn<bool>("identified");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<int>("endedAs");  // the outcome the caller gives
        QTest::addColumn<int>("expected"); // -1: no summary
        QTest::addColumn<int>("objectsRead");
        QTest::addColumn<int>("resultsRead");
        using O = ImportSummary::Outcome;
        // No identified device: no summary at all, whatever else happened.
        QTest::newRow("no device") << false << false << false << false << false << int(O::ListUnusable) << -1
                                   << 0 << 0;
        // A completed list gives Complete even when the caller reports ListUnusable.
        QTest::newRow("complete") << true << true << true << false << false << int(O::ListUnusable)
                                  << int(O::Complete) << 7 << 90;
        QTest::newRow("unusable list") << true << false << true << false << false << int(O::ListUnusable)
                                       << int(O::ListUnusable) << 7 << 90;
        // A stop reported in the counts outranks the completed list.
        QTest::newRow("stopped by close")
            << true << true << true << true << false << int(O::ListUnusable) << int(O::Stopped) << 7 << 90;
        // A lost line gives ConnectionLost although the caller said ListUnusable.
        QTest::newRow("line lost") << true << false << true << false << true << int(O::ListUnusable)
                                   << int(O::ConnectionLost) << 7 << 90;
        // Without the import's own counts, the read figures come from the store: 2+3 = 5 objects
        // and 21+12 = 33 results.
        QTest::newRow("error before counting")
            << true << false << false << false << false << int(O::Failed) << int(O::Failed) << 5 << 33;
    }

    void summaryTellsHowTheImportEnded() {
        QFETCH(bool, identified);
        QFETCH(bool, completed);
        QFETCH(bool, counted);
        QFETCH(bool, stopped);
        QFETCH(bool, lost);
        QFETCH(int, endedAs);
        QFETCH(int, expected);
        QFETCH(int, objectsRead);
        QFETCH(int, resultsRead);
        const QDateTime started(QDate(2026, 10, 1), QTime(7, 0));
        ImportSummaryBuilder builder;
        // What the previous import reported is forgotten at the start.
        builder.start(started.addDays(-1));
        builder.deviceIdentified("PP0000", "0.9");
        builder.kindReported(7);
        builder.completed();
        // The previous import sets every flag, stop and lost included; if start kept them, rows
        // such as "complete" would end as Stopped.
        builder.received({1, 1, 1, 1, true, true});

        builder.start(started);
        if (identified)
            builder.deviceIdentified("PP1234", "1.15");
        builder.kindReported(6);
        if (counted)
            builder.received({7, 90, 4, 2, stopped, lost});
        if (completed)
            builder.completed();
        // Objects new, objects known, results new, results known, as checked in the comparisons
        // below.
        const ImportTally::Counts stored{2, 3, 21, 12};
        const std::optional<ImportSummary> summary = builder.finish(ImportSummary::Outcome(endedAs), stored);
        QCOMPARE(summary.has_value(), expected >= 0);
        if (!summary)
            return;
        QCOMPARE(int(summary->outcome), expected);
        QCOMPARE(summary->started, started);
        QVERIFY(summary->durationMs >= 0);
        // The previous import's serial number and firmware must not leak into this summary.
        QCOMPARE(summary->serialNumber, QByteArray("PP1234"));
        QCOMPARE(summary->firmware, QByteArray("1.15"));
        QCOMPARE(summary->kind, 6);
        QCOMPARE(summary->objectsRead, objectsRead);
        QCOMPARE(summary->resultsRead, resultsRead);
        QCOMPARE(summary->objectsNew, 2);
        QCOMPARE(summary->objectsKnown, 3);
        QCOMPARE(summary->resultsNew, 21);
        QCOMPARE(summary->resultsKnown, 12);
        // Skipped and empty counts exist only when the import got as far as counting.
        QCOMPARE(summary->skippedImpossible, counted ? 4 : 0);
        QCOMPARE(summary->emptyReplies, counted ? 2 : 0);
        // One summary per import.
        QVERIFY(!builder.finish(ImportSummary::Outcome(endedAs), stored));
    }
};

QTEST_GUILESS_MAIN(TestImports)
#include "tst_imports.moc"
