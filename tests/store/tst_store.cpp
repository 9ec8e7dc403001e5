/*
 * Tests the store layer, each test against a fresh TestDatabase. StoreProcedures imports objects
 * and results and sets marks, while RowChanges and the table classes edit rows. QueryTexts builds
 * the selections, DatesMarking repeats the date marking in batches, and Database.open refuses
 * files or upgrades them. Most checks read back through the TestDatabase's second connection, so a
 * change counts only once it is visible outside the connection that made it. Some tests start
 * isql-fb as a separate process, either to read or create a file or to hold it open.
 */
#include "ConfigTable.h"
#include "Database.h"
#include "DatesMarking.h"
#include "DeviceTable.h"
#include "KxError.h"
#include "ListCollation.h"
#include "LocalTimeZone.h"
#include "QueryTexts.h"
#include "RowChanges.h"
#include "StoreProcedures.h"
#include "TestDatabase.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TestStore : public QObject {
    Q_OBJECT

private:
    // Reads the first column of the first row as an int through the second connection; it serves
    // for counts as well as for single marks and ids.
    static int count(TestDatabase &t, const QString &sql) { return t.scalarFromSecond(sql).toInt(); }
    // Runs a query text with one bound integer parameter and collects column 0 of every row in
    // order; a failed query aborts the whole test program through qFatal, not just this test.
    static QList<int> ids(QSqlDatabase db, const QString &text, const char *param, int value) {
        QSqlQuery query(db);
        query.prepare(text);
        query.bindValue(param, value);
        if (!query.exec())
            qFatal("query failed");
        QList<int> out;
        while (query.next())
            out << query.value(0).toInt();
        return out;
    }

private slots:
    void reimportIsIdempotentAndKeepsUserData() {
        TestDatabase t;
        StoreProcedures sp(t.db());
        const int a = sp.updateObjectTemp(5, 1, "Mucka");
        const int b = sp.updateObjectTemp(5, 2, "Łaciata");
        QVERIFY(a > 0 && b > 0 && a != b);
        const QDateTime when(QDate(2020, 6, 15), QTime(13, 45, 30));
        sp.addResult(a, when, 390.0f, 258);
        sp.addResult(a, when.addDays(1), 410.5f, 259);

        // The user's marks, description and comment on stored rows survive a second import.
        RowChanges rows(t.db());
        rows.setObjectMark(a, 1);
        rows.setObjectDescription(a, "Krowa z obory 2");
        // The id of a's first result, found by its record number 258.
        const int idwyn =
            count(t, QString("select IDWYN from WYNIKI where IDOB = %1 and DANE3 = 258").arg(a));
        rows.setResultMark(idwyn, 1);
        rows.setResultComment(idwyn, "po wycieleniu");

        // The same kind, number and name give back the existing id instead of a new row.
        QCOMPARE(sp.updateObjectTemp(5, 1, "Mucka"), a);
        // Importing the same results again must not add rows; WYNIKI still holds 2 afterwards.
        sp.addResult(a, when, 390.0f, 258);
        sp.addResult(a, when.addDays(1), 410.5f, 259);
        // The same number in another kind, or another name under the same number, is another object.
        QVERIFY(sp.updateObjectTemp(6, 1, "Mucka") != a);
        QVERIFY(sp.updateObjectTemp(5, 1, "Inna") != a);

        // 4 objects: a, b, kind 6 number 1, and kind 5 number 1 named Inna; the repeated import
        // added none.
        QCOMPARE(count(t, "select count(*) from OBIEKTY"), 4);
        QCOMPARE(count(t, "select count(*) from WYNIKI"), 2);
        QCOMPARE(t.scalarFromSecond(QString("select OPIS from OBIEKTY where IDOB = %1").arg(a)).toString(),
                 QString("Krowa z obory 2"));
        QCOMPARE(count(t, QString("select REZI2 from OBIEKTY where IDOB = %1").arg(a)), 1);
        QCOMPARE(
            t.scalarFromSecond(QString("select REZC from WYNIKI where IDWYN = %1").arg(idwyn)).toString(),
            QString("po wycieleniu"));
        QCOMPARE(count(t, QString("select REZI1 from WYNIKI where IDWYN = %1").arg(idwyn)), 1);
        QCOMPARE(
            t.scalarFromSecond(QString("select NAZWA_DEV from OBIEKTY where IDOB = %1").arg(b)).toString(),
            QString("Łaciata"));
        // Besides the user's fields, the imported fields of the result also stay as first stored.
        QCOMPARE(t.scalarFromSecond(QString("select DATACZAS from WYNIKI where IDWYN = %1").arg(idwyn))
                     .toDateTime(),
                 when);
        QCOMPARE(
            t.scalarFromSecond(QString("select DANE2 from WYNIKI where IDWYN = %1").arg(idwyn)).toDouble(),
            390.0);
    }

    void markAllAlternates() {
        TestDatabase t;
        StoreProcedures sp(t.db());
        const int a = sp.updateObjectTemp(5, 1, "A");
        sp.updateObjectTemp(5, 2, "B");
        const int other = sp.updateObjectTemp(6, 1, "C");
        sp.addResult(a, QDateTime(QDate(2021, 1, 1), QTime(8, 0)), 1.0f, 1);
        sp.addResult(a, QDateTime(QDate(2021, 1, 2), QTime(8, 0)), 2.0f, 2);
        sp.addResult(other, QDateTime(QDate(2021, 1, 3), QTime(8, 0)), 3.0f, 3);

        // The second argument picks the direction: 0 marks every object of the kind, while 1
        // leaves none with REZI2 = 1; objects of other kinds are not touched.
        sp.selectObjects(5, 0);
        QCOMPARE(count(t, "select count(*) from OBIEKTY where IDDEV = 5 and REZI2 = 1"), 2);
        QCOMPARE(count(t, "select count(*) from OBIEKTY where IDDEV = 6 and REZI2 = 1"), 0);
        sp.selectObjects(5, 1);
        QCOMPARE(count(t, "select count(*) from OBIEKTY where REZI2 = 1"), 0);

        // The same for the results of one object: 0 marks both of a's results and none of other's.
        sp.selectResults(a, 0);
        QCOMPARE(count(t, QString("select count(*) from WYNIKI where IDOB = %1 and REZI1 = 1").arg(a)), 2);
        QCOMPARE(count(t, QString("select count(*) from WYNIKI where IDOB = %1 and REZI1 = 1").arg(other)),
                 0);
        sp.selectResults(a, 1);
        QCOMPARE(count(t, "select count(*) from WYNIKI where REZI1 = 1"), 0);
        sp.selectResults(0, 0); // an empty result list passes 0: nothing happens, no error
        QCOMPARE(count(t, "select count(*) from WYNIKI where REZI1 = 1"), 0);
    }

    void selectDatesMarksHalfOpenRange() {
        TestDatabase t;
        StoreProcedures sp(t.db());
        const int inRange = sp.updateObjectTemp(5, 1, "In");
        const int outside = sp.updateObjectTemp(5, 2, "Out");
        const int keptMarked = sp.updateObjectTemp(7, 3, "Kept");
        // An object of kind 7 with no results at all, marked beforehand.
        RowChanges(t.db()).setObjectMark(keptMarked, 1);
        const QDate day(2022, 3, 10);
        sp.addResult(inRange, QDateTime(day, QTime(0, 0)), 1, 1);            // start of the day: inside
        sp.addResult(inRange, QDateTime(day, QTime(23, 59, 59)), 2, 2);      // end of the day: inside
        sp.addResult(inRange, QDateTime(day.addDays(1), QTime(0, 0)), 3, 3); // next day: outside
        sp.addResult(outside, QDateTime(day.addDays(-1), QTime(23, 59, 59)), 4, 4);
        t.exec("update WYNIKI set REZI1 = 1 where DANE3 = 4"); // a mark outside the range is cleared

        // The range is half-open, from midnight of day up to but not including the next midnight.
        // Results 1 and 2 are marked, 3 at the next midnight is not, and result 4's earlier mark
        // is cleared.
        sp.selectDates(day, day.addDays(1));
        QCOMPARE(count(t, "select count(*) from WYNIKI where REZI1 = 1"), 2);
        QCOMPARE(count(t, "select count(*) from WYNIKI where REZI1 = 1 and DANE3 in (1, 2)"), 2);
        // An object with a result in the range is marked, and one whose only result lies outside
        // is not; keptMarked, with no results, keeps its mark.
        QCOMPARE(count(t, QString("select REZI2 from OBIEKTY where IDOB = %1").arg(inRange)), 1);
        QCOMPARE(count(t, QString("select REZI2 from OBIEKTY where IDOB = %1").arg(outside)), 0);
        QCOMPARE(count(t, QString("select REZI2 from OBIEKTY where IDOB = %1").arg(keptMarked)), 1);
    }

    // Results around both ends of the range, one without a time, marks set beforehand both
    // ways, an object of another kind marked already and one without results.
    static void markingFixture(TestDatabase &t) {
        StoreProcedures sp(t.db());
        const int a = sp.updateObjectTemp(5, 1, "A");
        const int b = sp.updateObjectTemp(5, 2, "B");
        const int c = sp.updateObjectTemp(7, 3, "C");
        sp.updateObjectTemp(6, 4, "Empty");
        const QDate day(2022, 3, 10);
        sp.addResult(a, QDateTime(day.addDays(-1), QTime(23, 59, 59)), 1, 1);
        sp.addResult(a, QDateTime(day, QTime(0, 0)), 2, 2);
        sp.addResult(b, QDateTime(day.addDays(1), QTime(23, 59, 59)), 3, 3);
        sp.addResult(b, QDateTime(day.addDays(2), QTime(0, 0)), 4, 4);
        sp.addResult(c, QDateTime(day.addDays(5), QTime(0, 0)), 5, 5);
        // A result with a null DATACZAS, inserted directly and already marked: no date range can
        // contain it, so the marking must clear it.
        t.exec("insert into WYNIKI (IDOB, DATACZAS, DANE3, REZI1) values (" + QString::number(c) +
               ", null, 6, 1)");
        t.exec("update WYNIKI set REZI1 = 1 where DANE3 in (1, 3)");
        t.exec("update WYNIKI set REZI1 = null where DANE3 = 2");
        // Objects start unmarked except c, so the object marks afterwards come only from the range
        // and from c's earlier mark.
        t.exec("update OBIEKTY set REZI2 = 0");
        t.exec("update OBIEKTY set REZI2 = 1 where IDOB = " + QString::number(c));
    }
    // Every mark as a second connection reads it: results by record number, then objects by name.
    static QString marks(TestDatabase &t) {
        QSqlQuery query(t.second());
        // list with an empty separator joins the marks into one string, and coalesce turns a null
        // mark into -1 so that it differs from 0.
        query.exec("select list(coalesce(REZI1, -1), '') from (select REZI1 from WYNIKI order by DANE3)");
        query.next();
        QString out = query.value(0).toString() + "/";
        query.exec(
            "select list(coalesce(REZI2, -1), '') from (select REZI2 from OBIEKTY order by NAZWA_DEV)");
        query.next();
        return out + query.value(0).toString();
    }

    void datesMarkingDoesWhatTheProcedureDoes_data() {
        QTest::addColumn<int>("batch");
        QTest::newRow("one result a batch") << 1;
        QTest::newRow("batches of two") << 2;
        QTest::newRow("batches of four") << 4;
        QTest::newRow("one batch") << DatesMarking::defaultBatch;
    }
    void datesMarkingDoesWhatTheProcedureDoes() {
        QFETCH(int, batch);
        const QDate from(2022, 3, 10);
        const QDate until(2022, 3, 12);
        TestDatabase byProcedure;
        markingFixture(byProcedure);
        // The stored procedure's own result serves as the reference for DatesMarking.
        StoreProcedures(byProcedure.db()).selectDates(from, until);
        const QString expected = marks(byProcedure);
        // For the range 10 to 12 March, results 1 (9 March 23:59:59), 4 (12 March 00:00), 5 (15
        // March) and 6 (no time) end unmarked, while 2 and 3 are marked. Objects A and B have
        // results in the range, C keeps its earlier mark and Empty has none, which gives
        // 011000/1110.
        QCOMPARE(expected, QString("011000/1110"));

        // A second database built by the same fixture, so both markings start from identical rows.
        TestDatabase t;
        markingFixture(t);
        QList<double> shares;
        QVERIFY(DatesMarking(t.db(), from, until)
                    .run(
                        [&](double share) {
                            shares << share;
                            return true;
                        },
                        batch));
        QCOMPARE(marks(t), expected);
        // The shares must never go back and must end at 1.0, the whole job.
        QVERIFY(std::is_sorted(shares.cbegin(), shares.cend()));
        QCOMPARE(shares.last(), 1.0);
        // At least one report per batch of the six results, plus one: with batch 1 that is 7, with
        // 2 it is 4, and with 4 integer division gives 6 / 4 + 1 = 2.
        QVERIFY(shares.size() >= 6 / batch + 1);
    }

    void cancelledDatesMarkingChangesNothing_data() {
        QTest::addColumn<int>("cancelAt"); // the progress report that answers "cancel"
        QTest::newRow("after the first batch") << 1;
        QTest::newRow("after the objects") << 7;
    }
    void cancelledDatesMarkingChangesNothing() {
        QFETCH(int, cancelAt);
        TestDatabase t;
        markingFixture(t);
        const QString before = marks(t);
        int reports = 0;
        // With batch 1 the callback counts reports and answers false at report number cancelAt, so
        // run returns false. For 1 the first report cancels; for 7, reports 1 to 6 go on and the
        // seventh cancels.
        QVERIFY(!DatesMarking(t.db(), QDate(2022, 3, 10), QDate(2022, 3, 12))
                     .run([&](double) { return ++reports < cancelAt; }, 1));
        // No report follows the one that cancelled.
        QCOMPARE(reports, cancelAt);
        // Marks set by the batches before cancelling are gone too, so the run's changes are undone
        // as a whole.
        QCOMPARE(marks(t), before);
        // the connection is usable afterwards: no transaction was left open
        QVERIFY(DatesMarking(t.db(), QDate(2022, 3, 10), QDate(2022, 3, 12)).run());
        // Run with its defaults, the same marking now completes with the procedure's result.
        QCOMPARE(marks(t), QString("011000/1110"));
    }

    // The device's wall-clock readings are stored field for field whatever the time zone: in
    // the spring gap of daylight saving time (no such local time exists), in the repeated
    // autumn hour, and whether the value comes as a local time or as UTC with the same fields.
    void wallClockTimesAreStoredAsSent_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("asUtc");
        QTest::addColumn<QString>("stored");
        QTest::newRow("spring gap, local")
            << QDate(2021, 3, 28) << QTime(2, 30) << false << "2021-03-28 02:30:00";
        QTest::newRow("spring gap, UTC fields")
            << QDate(2021, 3, 28) << QTime(2, 30) << true << "2021-03-28 02:30:00";
        QTest::newRow("repeated autumn hour")
            << QDate(2021, 10, 31) << QTime(2, 30, 58) << false << "2021-10-31 02:30:58";
        QTest::newRow("ordinary winter time")
            << QDate(2020, 1, 15) << QTime(23, 59, 58) << true << "2020-01-15 23:59:58";
    }
    void wallClockTimesAreStoredAsSent() {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(bool, asUtc);
        QFETCH(QString, stored);
        // The test dates are the spring and autumn daylight saving switch days of this zone in
        // 2021.
        const LocalTimeZone warsaw("Europe/Warsaw");
        TestDatabase t;
        StoreProcedures sp(t.db());
        const int a = sp.updateObjectTemp(5, 1, "A");
        // asUtc builds the value with Qt::UTC but with the same date and time fields; either way
        // the stored text must equal those fields.
        sp.addResult(a, asUtc ? QDateTime(date, time, Qt::UTC) : QDateTime(date, time), 1.0f, 1);
        const QString asText =
            t.scalarFromSecond("select cast(DATACZAS as varchar(30)) from WYNIKI").toString().left(19);
        QCOMPARE(asText, stored);
        // marking by date finds it on its day
        sp.selectDates(date, date.addDays(1));
        QCOMPARE(count(t, "select count(*) from WYNIKI where REZI1 = 1"), 1);

        // and a tool of its own reads the same from the file
        t.closeConnections();
        QProcess isql;
        // The test's connections were just closed, so the separate isql-fb process opens the file
        // on its own; the script comes on standard input, and heading off keeps the column title
        // out of the output.
        isql.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", "trowbelin", t.path()});
        QVERIFY(isql.waitForStarted());
        isql.write("set heading off;\nselect cast(DATACZAS as varchar(30)) from WYNIKI;\nquit;\n");
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(isql.readAllStandardOutput());
        // Standard error is added to the failure message, so an empty or failed isql run shows
        // why.
        QVERIFY2(output.contains(stored), qPrintable(output + isql.readAllStandardError()));
    }

    void queryTextsSelectAndOrder() {
        TestDatabase t;
        // An empty order text adds no order by clause; a non-empty one is appended after order by
        // as given, trailing space included.
        QCOMPARE(QueryTexts::objectList(""), QString(" select * from OBIEKTY where IDDEV = :IDdev"));
        QCOMPARE(QueryTexts::objectList("OPIS desc "),
                 QString(" select * from OBIEKTY where IDDEV = :IDdev order by OPIS desc "));
        QCOMPARE(QueryTexts::resultList("DANE2 asc "),
                 QString("select * from WYNIKI where IDOB = :IDobj order by DANE2 asc "));

        StoreProcedures sp(t.db());
        QVERIFY(ids(t.db(), QueryTexts::markedObjects(), ":IDdev", 5).isEmpty());
        const int b = sp.updateObjectTemp(5, 1, "B");
        const int a = sp.updateObjectTemp(5, 2, "A");
        const int unmarked = sp.updateObjectTemp(5, 3, "C");
        t.exec(QString("update OBIEKTY set REZI2 = 1, NAZWA_LONG = 'b' where IDOB = %1").arg(b));
        t.exec(QString("update OBIEKTY set REZI2 = 1, NAZWA_LONG = 'a' where IDOB = %1").arg(a));
        t.exec(QString("update OBIEKTY set REZI2 = null where IDOB = %1").arg(unmarked));
        // a, named 'a', comes before b, named 'b', although b was created first; the object with a
        // null mark and the query for kind 6 find nothing.
        QCOMPARE(ids(t.db(), QueryTexts::markedObjects(), ":IDdev", 5), (QList<int>{a, b}));
        QVERIFY(ids(t.db(), QueryTexts::markedObjects(), ":IDdev", 6).isEmpty());

        sp.addResult(a, QDateTime(QDate(2020, 5, 2), QTime(9, 0)), 1, 1);
        sp.addResult(a, QDateTime(QDate(2020, 5, 1), QTime(9, 0)), 2, 2);
        sp.addResult(a, QDateTime(QDate(2020, 5, 3), QTime(9, 0)), 3, 3);
        // Fresh results are not marked, so the list starts empty.
        QVERIFY(ids(t.db(), QueryTexts::markedResults(), ":IDobj", a).isEmpty());
        t.exec(QString("update WYNIKI set REZI1 = 1 where IDOB = %1 and DANE3 <> 3").arg(a));
        t.exec(QString("update WYNIKI set REZI1 = null where IDOB = %1 and DANE3 = 3").arg(a));
        QSqlQuery query(t.db());
        query.prepare(QueryTexts::markedResults());
        query.bindValue(":IDobj", a);
        QVERIFY(query.exec());
        QList<int> dane3;
        while (query.next())
            dane3 << query.value("DANE3").toInt();
        // The expected order {2, 1} follows the dates, 1 May before 2 May, not the order of
        // insertion; result 3 is left out because its mark is null.
        QCOMPARE(dane3, (QList<int>{2, 1}));
    }

    // One rule says what a mark is, for every selection that reads or deletes marked rows: a
    // value above 0. The program writes only 0 and 1; the others stand for what another program
    // may have left in a shared database.
    void oneRuleSaysWhatIsMarked_data() {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("marked");
        QTest::newRow("null") << "null" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("2") << "2" << true;
        QTest::newRow("-1") << "-1" << false;
    }

    void oneRuleSaysWhatIsMarked() {
        QFETCH(QString, mark);
        QFETCH(bool, marked);
        TestDatabase t;
        StoreProcedures sp(t.db());
        const int idob = sp.updateObjectTemp(5, 1, "Mucka");
        sp.addResult(idob, QDateTime(QDate(2020, 5, 1), QTime(9, 0)), 1, 1);
        const int idwyn = count(t, "select IDWYN from WYNIKI");
        // The raw value is written as SQL text into both mark columns, so null and -1 arrive as
        // SQL values.
        t.exec(QString("update OBIEKTY set REZI2 = %1").arg(mark));
        t.exec(QString("update WYNIKI set REZI1 = %1").arg(mark));

        const QList<int> object = marked ? QList<int>{idob} : QList<int>{};
        const QList<int> result = marked ? QList<int>{idwyn} : QList<int>{};
        QCOMPARE(ids(t.db(), QueryTexts::markedObjects(), ":IDdev", 5), object);
        QCOMPARE(ids(t.db(), QueryTexts::markedObjects("IDOB"), ":IDdev", 5), object);
        QCOMPARE(ids(t.db(), QueryTexts::markedResults(), ":IDobj", idob), result);
        QCOMPARE(ids(t.db(), QueryTexts::markedResults("IDWYN"), ":IDobj", idob), result);
        // resultKeys(true) applies the mark rule, while resultKeys(false) returns the key whatever
        // the mark.
        QCOMPARE(ids(t.db(), QueryTexts::resultKeys(true), ":IDobj", idob), result);
        QCOMPARE(ids(t.db(), QueryTexts::resultKeys(false), ":IDobj", idob), QList<int>{idwyn});
    }

    void everyChangeIsVisibleToASecondConnectionAtOnce() {
        TestDatabase t;
        StoreProcedures sp(t.db());
        RowChanges rows(t.db());
        const int idob = sp.updateObjectTemp(5, 9, "Widoczna");
        // Each step is followed at once by a read through the second connection, so a step that
        // left its change uncommitted would fail right there.
        QCOMPARE(count(t, QString("select count(*) from OBIEKTY where IDOB = %1").arg(idob)), 1);
        sp.addResult(idob, QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3)), 5, 7);
        QCOMPARE(count(t, "select count(*) from WYNIKI"), 1);
        const int idwyn = count(t, "select IDWYN from WYNIKI");
        rows.setObjectMark(idob, 1);
        QCOMPARE(count(t, "select REZI2 from OBIEKTY"), 1);
        rows.setObjectDescription(idob, "opis");
        QCOMPARE(t.scalarFromSecond("select OPIS from OBIEKTY").toString(), QString("opis"));
        // A 9-byte blob; only its size is compared on reading it back.
        rows.setObjectPicture(idob, QByteArray("\xff\xd8\xff\xe0 jpeg", 9));
        QCOMPARE(t.scalarFromSecond("select OBRAZEK from OBIEKTY").toByteArray().size(), 9);
        rows.setResultMark(idwyn, 1);
        QCOMPARE(count(t, "select REZI1 from WYNIKI"), 1);
        rows.setResultComment(idwyn, "komentarz");
        QCOMPARE(t.scalarFromSecond("select REZC from WYNIKI").toString(), QString("komentarz"));
        sp.selectObjects(5, 1);
        QCOMPARE(count(t, "select REZI2 from OBIEKTY"), 0);
        sp.selectResults(idob, 1);
        QCOMPARE(count(t, "select REZI1 from WYNIKI"), 0);
        // The range holds the result's 1 January time, so its mark, just cleared, comes back to 1.
        sp.selectDates(QDate(2020, 1, 1), QDate(2020, 1, 2));
        QCOMPARE(count(t, "select REZI1 from WYNIKI"), 1);
        ConfigTable config(t.db());
        config.open();
        config.setLanguage(3);
        QCOMPARE(count(t, "select LANG from KONFIGURACJA"), 3);
        rows.deleteResult(idwyn);
        QCOMPARE(count(t, "select count(*) from WYNIKI"), 0);
        rows.deleteObject(idob);
        QCOMPARE(count(t, "select count(*) from OBIEKTY"), 0);
    }

    void tablesOfDevicesAndConfiguration() {
        TestDatabase t;
        DeviceTable devices(t.db());
        devices.open();
        // The template database holds devices 5, 6 and 7, and opening the table makes 5 current.
        QCOMPARE(devices.ids(), (QList<int>{5, 6, 7}));
        QCOMPARE(devices.currentIdDev(), 5);
        QVERIFY(devices.locate(7));
        // A failed locate leaves the current device where it was, still 7.
        QVERIFY(!devices.locate(3));
        QCOMPARE(devices.currentIdDev(), 7);

        t.exec("update KONFIGURACJA set LANG = null");
        ConfigTable config(t.db());
        config.open();
        // A null language reads as 0.
        QCOMPARE(config.language(), 0);
        t.exec("delete from KONFIGURACJA");
        // With no configuration row, opening the table throws KxError.
        QVERIFY_THROWS_EXCEPTION(KxError, config.open());
    }

    void openRefusesWhatIsNotItsDatabase_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << QByteArray() << "was not found";
        QTest::newRow("garbage") << QByteArray(20000, 'x') << "is not a database of this program";
        // An empty expected text matches any message, so for an empty file only the refusal itself
        // is checked.
        QTest::newRow("empty file") << QByteArray("") << "";
    }

    void openRefusesWhatIsNotItsDatabase() {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("KRVbase.fb");
        // A null content writes no file, which gives the missing-file case; an empty but non-null
        // content writes a file of length 0.
        if (!content.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Database database("bad");
        try {
            database.open(path);
            QFAIL("opened a file that is not its database");
        } catch (const KxError &e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
        // A refused open leaves the Database closed.
        QVERIFY(!database.isOpen());
        if (!content.isNull()) { // nothing is overwritten
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
    }

    // A database made by an earlier build (the template as the build makes it) gets the list
    // collations when it is opened; its data stays as it was, and opening it again changes nothing.
    void openAddsTheListCollationsToAnEarlierDatabase() {
        QTemporaryDir dir;
        const QString path = dir.filePath("KRVbase.fb");
        // The template is copied to a file of the test's own and made writable by the owner, so
        // the open may change the copy while the template stays as it is.
        QVERIFY(QFile::copy(TestDatabase::templatePath(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const QString countCollations =
            "select count(*) from RDB$COLLATIONS where RDB$COLLATION_NAME starting with 'KX_ORDER_'";
        {
            QSqlDatabase plain = QSqlDatabase::addDatabase("QIBASE", "earlier");
            plain.setDatabaseName(path);
            plain.setUserName(Database::userName);
            plain.setPassword(Database::password);
            plain.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8");
            QVERIFY(plain.open());
            QSqlQuery query(plain);
            QVERIFY(query.exec(countCollations) && query.next());
            QCOMPARE(query.value(0).toInt(), 0);
            query.finish();
            // A row with a non-ASCII name, written before the upgrade, must read back the same
            // afterwards.
            plain.transaction();
            QVERIFY(query.exec(QString::fromUtf8("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, "
                                                 "OPIS) values (1, 5, 1, 'Łaciata', 'opis')")));
            plain.commit();
            plain.close();
        }
        QSqlDatabase::removeDatabase("earlier");
        // On the second opening the collations already exist; there must still be exactly
        // ListCollation::count of them, and the row must be unchanged.
        for (int opening = 0; opening < 2; ++opening) {
            Database database("upgraded");
            database.open(path);
            QSqlQuery query(database.connection());
            QVERIFY(query.exec(countCollations) && query.next());
            QCOMPARE(query.value(0).toInt(), ListCollation::count);
            // Sorting by a list collation works only once that collation exists in the file.
            QVERIFY(query.exec("select NAZWA_DEV, OPIS from OBIEKTY order by NAZWA_DEV collate " +
                               ListCollation::name(1)));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QString::fromUtf8("Łaciata"));
            QCOMPARE(query.value(1).toString(), QString("opis"));
            QVERIFY(!query.next());
            query.finish();
        }
    }

    void openRefusesAnotherSchema() {
        QTemporaryDir dir;
        const QString path = dir.filePath("other.fb");
        QProcess isql;
        isql.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", "trowbelin"});
        QVERIFY(isql.waitForStarted());
        // The new database has a table OBIEKTY with only an IDOB column, so the refusal must name
        // the missing OBIEKTY.IDDEV.
        isql.write(QString("create database '%1' default character set UTF8;\n"
                           "create table OBIEKTY (IDOB integer);\ncommit;\nquit;\n")
                       .arg(path)
                       .toUtf8());
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(30000));
        Database database("other");
        try {
            database.open(path);
            QFAIL("opened a database of another schema");
        } catch (const KxError &e) {
            QVERIFY2(e.message().contains("missing: OBIEKTY.IDDEV"), qPrintable(e.message()));
        }
    }

    void openReportsAFileHeldByAnotherProcess() {
        QTemporaryDir dir;
        const QString path = dir.filePath("KRVbase.fb");
        QVERIFY(QFile::copy(TestDatabase::templatePath(), path));
        QProcess holder; // another process keeps the file open, as a second running copy would
        holder.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", "trowbelin", path});
        QVERIFY(holder.waitForStarted());
        holder.write("select 'ready' from rdb$database;\n");
        QByteArray output;
        // Output is gathered until ready appears, for up to 20 seconds, so the holder has the file
        // open before the test tries to open it.
        QTRY_VERIFY_WITH_TIMEOUT((output += holder.readAllStandardOutput()).contains("ready"), 20000);
        Database database("locked");
        try {
            database.open(path);
            QFAIL("opened a file held by another process");
        } catch (const KxError &e) {
            QVERIFY2(e.message().contains("another running copy"), qPrintable(e.message()));
        }
        // quit ends the holder's session, and the wait of up to 10 seconds lets it exit before the
        // test ends.
        holder.write("quit;\n");
        holder.closeWriteChannel();
        holder.waitForFinished(10000);
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
