/*
 * Checks ListsController and SqlListModel against a TestDatabase: title clicks that order the
 * object and result lists, the collation and direction of that order, click marks stored straight
 * into OBIEKTY.REZI2 and WYNIKI.REZI1, display texts per language, and lists read a window at a
 * time. Most tests build a Fixture, which opens the device table, locates kind 5, can store three
 * animals with three results each, and reloads the objects. The two QAbstractItemModelTester
 * members check both models for the whole of each test. The window test instead fills a bare
 * TestDatabase through wideHerd and compares the model with wholeList, which reads the same query
 * in one pass.
 */
#include "DeviceTable.h"
#include "ListCollation.h"
#include "ListsController.h"
#include "LocalTimeZone.h"
#include "SqlListModel.h"
#include "StoreProcedures.h"
#include "TestDatabase.h"

#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <QtTest>
#include <random>

// The list rules against a real database: a small herd of kind 5 with results.
class TestLists : public QObject {
    Q_OBJECT

    struct Fixture {
        // Members are built in declaration order, so t must come before everything that calls
        // t.db(). devices, lastSort, flOT and flWT must come before lists, which is built from
        // references to them.
        TestDatabase t;
        DeviceTable devices{t.db()};
        // The controller writes the remembered order here as the field, the direction and a
        // trailing space, e.g. "NAZWA_DEV asc ". The tests read slot 0 for objects and slot 2 for
        // results.
        std::array<QString, 4> lastSort;
        bool flOT = false;
        bool flWT = false;
        ListsController lists{t.db(), devices, lastSort, flOT, flWT};
        // Built after lists so that they watch the models it already owns; a broken model
        // invariant fails the running test.
        QAbstractItemModelTester objectsTester{lists.objects(),
                                               QAbstractItemModelTester::FailureReportingMode::QtTest};
        QAbstractItemModelTester resultsTester{lists.results(),
                                               QAbstractItemModelTester::FailureReportingMode::QtTest};

        // Pass false for an empty herd that the test fills itself.
        explicit Fixture(bool withData = true) {
            devices.open();
            devices.locate(5);
            if (withData) {
                StoreProcedures sp(t.db());
                // names and result values chosen so that each order differs from insertion order
                const int b = sp.updateObjectTemp(5, 1, "Bella");
                const int a = sp.updateObjectTemp(5, 2, "Alma");
                const int c = sp.updateObjectTemp(5, 3, "Cira");
                // An animal of kind 6: names() still shows only three names, so it stays out of
                // the list of kind 5.
                sp.updateObjectTemp(6, 1, "Owca");
                // The animal with key k gets 300+k, 100+k and 200+k on 1, 2 and 3 January, so
                // value order is neither date order nor insertion order.
                const float values[] = {300, 100, 200};
                for (int idob : {b, a, c})
                    for (int i = 0; i < 3; ++i)
                        sp.addResult(idob, QDateTime(QDate(2021, 1, 1 + i), QTime(10, 0)), values[i] + idob,
                                     i);
            }
            // The controller was built before these rows existed; without this reload its lists
            // would stay empty.
            lists.reloadObjects(QString());
        }
        // Names in display order, which is what the order tests compare.
        QStringList names() {
            QStringList out;
            for (int r = 0; r < lists.objects()->rowCount(); ++r)
                out << lists.objects()->value(r, "NAZWA_DEV").toString();
            return out;
        }
        // DANE2 of the current object's results, in display order.
        QList<double> values() {
            QList<double> out;
            for (int r = 0; r < lists.results()->rowCount(); ++r)
                out << lists.results()->value(r, "DANE2").toDouble();
            return out;
        }
    };

    // A herd whose orders have every kind of tie: names repeated exactly, names a collation holds
    // equal though written differently ("Krowa 01" and "Krowa 1" in numeric order, a trailing
    // space), missing and empty descriptions, descriptions shared by many; keys handed out in
    // an order unlike the storage order; animals of another kind between them. The results of
    // one animal likewise, with times in the spring gap of daylight saving time.
    static int wideHerd(TestDatabase &t) {
        // The object and result inserts all go out in one transaction, committed just before the
        // key is returned.
        QSqlDatabase db = t.db();
        db.transaction();
        QSqlQuery object(db);
        object.prepare(
            "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, OPIS, REZI2) values (?, ?, ?, ?, ?, ?)");
        constexpr int objects = 300;
        QList<int> keys;
        for (int i = 1; i <= objects; ++i)
            keys << i;
        // A fixed seed keeps the shuffled keys the same on every run, while they still differ from
        // storage order.
        std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
        for (int i = 0; i < objects; ++i) {
            // The base name is i·37 mod 1000, e.g. i=3 gives "Krowa 111". The tests below run in
            // order, so i=77 (divisible by 7 and 11) becomes "Krowa 1", and so does i=0.
            QString name = QString("Krowa %1").arg(i * 37 % 1000);
            if (i % 7 == 0)
                name = "Krowa 1";
            else if (i % 11 == 0)
                name = "Krowa 01";
            else if (i % 13 == 0)
                name = "krowa 1";
            else if (i % 17 == 0)
                name = QString::fromUtf8("Łania %1").arg(i);
            else if (i % 19 == 0)
                name = "Krowa 5 ";
            // i%3==0 gives a null string, i%3==1 a QString(), the rest "stado 1" when i%23==0
            // (e.g. i=23) and otherwise "Stado i%5".
            QVariant description = QString("Stado %1").arg(i % 5);
            if (i % 3 == 0)
                description = QVariant(QMetaType(QMetaType::QString));
            else if (i % 3 == 1)
                description = QString();
            else if (i % 23 == 0)
                description = "stado 1";
            object.addBindValue(keys[i]);
            // Every tenth object (i=9, 19, …) is of kind 6. That leaves 270 objects of kind 5,
            // with objects of the other kind between them in storage order.
            object.addBindValue(i % 10 == 9 ? 6 : 5);
            object.addBindValue(i);
            object.addBindValue(name);
            // A description whose text is null is bound as the variant itself; any other is bound
            // as its text.
            object.addBindValue(description.toString().isNull() ? description
                                                                : QVariant(description.toString()));
            // Marks alternate 0, 1 by position.
            object.addBindValue(i % 2);
            object.exec();
        }
        // Object i=1 is of kind 5 (1%10 is not 9), as is i=2, whose key takes a few results below.
        const int animal = keys[1];
        QSqlQuery result(db);
        result.prepare("insert into WYNIKI (IDWYN, IDOB, DATACZAS, DANE2, DANE3, REZI1, REZC) values (?, ?, "
                       "?, ?, ?, ?, ?)");
        constexpr int results = 150;
        QList<int> resultKeys;
        for (int i = 1; i <= results; ++i)
            resultKeys << i;
        std::shuffle(resultKeys.begin(), resultKeys.end(), std::mt19937(11));
        for (int r = 0; r < results; ++r) {
            result.addBindValue(resultKeys[r]);
            // r = 39, 79 and 119 go to the other animal, so the chosen one keeps 147 results.
            result.addBindValue(r % 40 == 39 ? keys[2] : animal);
            // Four days from 27 March at 02:30–02:32 UTC; every ninth time (r=0, 9, …) is null.
            QVariant when = QDateTime(QDate(2021, 3, 27).addDays(r % 4), QTime(2, 30 + r % 3), Qt::UTC);
            if (r % 9 == 0)
                when = QVariant(QMetaType(QMetaType::QDateTime));
            result.addBindValue(when);
            // Only ten distinct values, so rows tie in groups, e.g. r=3 and r=13 are both 3.5.
            result.addBindValue(double(r % 10) + 0.5);
            result.addBindValue(r);
            result.addBindValue(r % 2);
            // Every third comment is null; the rest cycle "uwaga 0" to "uwaga 5".
            result.addBindValue(r % 3 == 0 ? QVariant(QMetaType(QMetaType::QString))
                                           : QVariant(QString("uwaga %1").arg(r % 6)));
            result.exec();
        }
        db.commit();
        // The caller filters results by this key.
        return animal;
    }

    // The reference order: the query's whole-list SQL read in a single forward pass, collecting
    // idField in the order the database returns it.
    static QList<int> wholeList(QSqlDatabase db, const ListQuery &query) {
        QSqlQuery whole(db);
        whole.setForwardOnly(true);
        // A statement that fails stops the whole test program and prints the SQL.
        if (!whole.exec(query.wholeListText()))
            qFatal("%s", qPrintable(query.wholeListText()));
        QList<int> keys;
        while (whole.next())
            keys << whole.value(query.idField).toInt();
        return keys;
    }

private slots:
    // The first click on a title sorts ascending and each further click on it flips the direction;
    // a click on a new column starts ascending again.
    void titleClicksOrderAscDescAsc() {
        Fixture f;
        QCOMPARE(f.names(), (QStringList{"Bella", "Alma", "Cira"})); // unordered: as stored
        f.lists.objectTitleClicked(1);
        QCOMPARE(f.names(), (QStringList{"Alma", "Bella", "Cira"}));
        QCOMPARE(f.lastSort[0], QString("NAZWA_DEV asc "));
        f.lists.objectTitleClicked(1);
        QCOMPARE(f.names(), (QStringList{"Cira", "Bella", "Alma"}));
        QCOMPARE(f.lastSort[0], QString("NAZWA_DEV desc "));
        f.lists.objectTitleClicked(1);
        QCOMPARE(f.lastSort[0], QString("NAZWA_DEV asc "));
        f.lists.objectTitleClicked(2); // another column starts ascending
        QCOMPARE(f.lastSort[0], QString("OPIS asc "));
        QCOMPARE(f.lists.objectOrder().field(), QString("OPIS"));
        QVERIFY(f.lists.objectOrder().ascending());
        // Reordering puts the current row back at the top.
        QCOMPARE(f.lists.currentObjectRow(), 0);
    }

    // Column 0 holds the mark: its title never orders, and user sorting accepts only the list's
    // own columns.
    void markTitleDeclinesOrderingAndAlternatesMarkAll() {
        Fixture f;
        f.lists.objectTitleClicked(1);
        f.lists.objectTitleClicked(0);
        QCOMPARE(f.lastSort[0], QString("NAZWA_DEV asc ")); // order and arrow kept
        QCOMPARE(f.lists.objectOrder().field(), QString("NAZWA_DEV"));
        QVERIFY(!f.lists.userSortObjects("REZI2", true));
        QVERIFY(!f.lists.userSortObjects("IDOB; drop table OBIEKTY", true)); // only the list's own columns
        // first mark-all after start marks everything, the next unmarks
        QCOMPARE(f.t.scalarFromSecond("select count(*) from OBIEKTY where IDDEV = 5 and REZI2 = 1").toInt(),
                 3);
        // The flag is set by the mark-all, and the check shown in the model follows the stored
        // value.
        QVERIFY(f.flOT);
        QCOMPARE(f.lists.objects()->data(f.lists.objects()->index(0, 0), Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
        f.lists.objectTitleClicked(0);
        // This count covers the whole table, not only kind 5.
        QCOMPARE(f.t.scalarFromSecond("select count(*) from OBIEKTY where REZI2 = 1").toInt(), 0);
        QVERIFY(!f.flOT);

        // Mark-all on results reaches only the current object's results: three for it and three in
        // the whole table.
        f.lists.resultTitleClicked(0);
        const int idob = f.lists.currentObjectId();
        QCOMPARE(f.t.scalarFromSecond(
                        QString("select count(*) from WYNIKI where REZI1 = 1 and IDOB = %1").arg(idob))
                     .toInt(),
                 3);
        QCOMPARE(f.t.scalarFromSecond("select count(*) from WYNIKI where REZI1 = 1").toInt(), 3);
        QVERIFY(f.flWT);
    }

    // The result order set by clicks lives on while the current object changes and while the
    // objects are reloaded.
    void resultOrderFollowsObjectChanges() {
        Fixture f;
        f.lists.resultTitleClicked(2);
        f.lists.resultTitleClicked(2); // DANE2 descending
        QList<double> v = f.values();
        QVERIFY(std::is_sorted(v.rbegin(), v.rend()));
        // Changing the current object loads that object's results, still in the chosen order.
        f.lists.setCurrentObjectRow(2);
        QCOMPARE(f.lists.results()->value(0, "IDOB").toInt(), f.lists.currentObjectId());
        v = f.values();
        QCOMPARE(v.size(), 3);
        QVERIFY(std::is_sorted(v.rbegin(), v.rend()));
        QCOMPARE(f.lastSort[2], QString("DANE2 desc "));
        f.lists.objectTitleClicked(1); // reload of objects keeps the result order too
        v = f.values();
        QVERIFY(std::is_sorted(v.rbegin(), v.rend()));
        QCOMPARE(f.lists.currentObjectRow(), 0);
    }

    void markTogglesAreStoredAtOnce() {
        Fixture f;
        // With REZI1 null the check role has no value at all, which is not the same as unchecked.
        f.t.exec("update WYNIKI set REZI1 = null");
        f.lists.reloadObjects(QString());
        // The key is taken once, so stored() keeps reading the same row whatever happens to the
        // list.
        const int idwyn = f.lists.results()->key(1);
        auto stored = [&] {
            return f.t.scalarFromSecond(QString("select REZI1 from WYNIKI where IDWYN = %1").arg(idwyn));
        };
        QVERIFY(
            !f.lists.results()->data(f.lists.results()->index(1, 0), Qt::CheckStateRole).isValid()); // blank
        // Marking goes from null to 1 to 0 and never back to null; each click is written at once
        // and makes its row current.
        QCOMPARE(f.lists.resultCellClicked(1, 0), ListsController::CellAction::ToggledMark);
        QCOMPARE(stored().toInt(), 1);
        QCOMPARE(f.lists.currentResultRow(), 1);
        QCOMPARE(f.lists.resultCellClicked(1, 0), ListsController::CellAction::ToggledMark);
        QCOMPARE(stored().toInt(), 0);
        QVERIFY(!stored().isNull());
        // In results, column 3 opens the comment editor and column 2 does nothing; in objects,
        // column 2 opens the description editor.
        QCOMPARE(f.lists.resultCellClicked(1, 3), ListsController::CellAction::EditComment);
        QCOMPARE(f.lists.resultCellClicked(1, 2), ListsController::CellAction::None);

        QCOMPARE(f.lists.objectCellClicked(2, 0), ListsController::CellAction::ToggledMark);
        QCOMPARE(f.t.scalarFromSecond(
                        QString("select REZI2 from OBIEKTY where IDOB = %1").arg(f.lists.objects()->key(2)))
                     .toInt(),
                 1);
        QCOMPARE(f.lists.objectCellClicked(2, 2), ListsController::CellAction::EditDescription);
    }

    // Names are ordered by the chosen language's alphabet, numbers inside them by value.
    void namesFollowTheLanguageAlphabet_data() {
        // The number is handed to ListCollation::name; the row names give the language each one
        // chooses.
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("Polish: Ł is a letter after L")
            << 1 << QStringList{"Krowa 2", "Krowa 10", "Lala", "Łaciata", "Mućka", "Zorka", "Бурёнка"};
        QTest::newRow("German: Ł sorts as L")
            << 2 << QStringList{"Krowa 2", "Krowa 10", "Łaciata", "Lala", "Mućka", "Zorka", "Бурёнка"};
        QTest::newRow("Russian: Cyrillic first")
            << 5 << QStringList{"Бурёнка", "Krowa 2", "Krowa 10", "Łaciata", "Lala", "Mućka", "Zorka"};
    }
    // "Krowa 2" before "Krowa 10" in every language shows that numbers inside names compare by
    // value.
    void namesFollowTheLanguageAlphabet() {
        QFETCH(int, language);
        QFETCH(QStringList, ascending);
        Fixture f(false);
        StoreProcedures sp(f.t.db());
        int number = 1;
        // Keys 1 to 7 are given in an order that matches none of the expected orders.
        for (const char *name : {"Zorka", "Krowa 10", "Бурёнка", "Łaciata", "Krowa 2", "Lala", "Mućka"})
            sp.updateObjectTemp(5, number++, QString::fromUtf8(name));
        f.lists.reloadObjects(QString());
        // The collation is set before the click, so the first click already sorts with it.
        f.lists.setTextCollation(ListCollation::name(language));
        f.lists.objectTitleClicked(1);
        QCOMPARE(f.names(), ascending);
        QCOMPARE(f.lastSort[0], QString("NAZWA_DEV asc ")); // the remembered order names the field alone
        f.lists.objectTitleClicked(1);
        // The second click gives exactly the ascending order reversed.
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(f.names(), ascending);
    }

    // A change of language re-orders a list ordered by text at once, keeping its direction.
    void languageChangeReordersTextOrder() {
        Fixture f(false);
        StoreProcedures sp(f.t.db());
        const int idob = sp.updateObjectTemp(5, 1, "Krowa");
        int number = 0;
        for (const char *comment : {"uwaga 10", "Бок", "Łapa", "uwaga 9", "Lato"}) {
            // Each time is 10:00 plus the number in minutes, and the number is also the last
            // argument, matched through DANE3 in the update below.
            sp.addResult(idob, QDateTime(QDate(2021, 1, 1), QTime(10, number)), 1, number);
            f.t.exec(QString("update WYNIKI set REZC = '%1' where DANE3 = %2")
                         .arg(QString::fromUtf8(comment))
                         .arg(number++));
        }
        f.lists.reloadObjects(QString());
        f.lists.setTextCollation(ListCollation::name(1));
        // Column 3 of results holds the comment, REZC.
        f.lists.resultTitleClicked(3);
        auto comments = [&f] {
            QStringList out;
            for (int r = 0; r < f.lists.results()->rowCount(); ++r)
                out << f.lists.results()->value(r, "REZC").toString();
            return out;
        };
        QCOMPARE(comments(), (QStringList{"Lato", "Łapa", "uwaga 9", "uwaga 10", "Бок"}));
        // No click follows: the new collation alone re-sorts the list, and the remembered order
        // stays ascending on REZC.
        f.lists.setTextCollation(ListCollation::name(5));
        QCOMPARE(comments(), (QStringList{"Бок", "Łapa", "Lato", "uwaga 9", "uwaga 10"}));
        QCOMPARE(f.lastSort[2], QString("REZC asc "));
    }

    // Dates and numbers in the lists follow the chosen language.
    void listTextsFollowTheLanguage_data() {
        // The number is handed to DisplayConventions::forLanguage.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("value");
        QTest::newRow("English") << 0 << "05.03.2021 14:07"
                                 << "1234.5";
        QTest::newRow("Polish") << 1 << "05.03.2021 14:07"
                                << "1234,5";
        QTest::newRow("German") << 2 << "05.03.2021 14:07"
                                << "1234,5";
        QTest::newRow("French") << 3 << "05/03/2021 14:07"
                                << "1234,5";
        QTest::newRow("Spanish") << 4 << "05/03/2021 14:07"
                                 << "1234,5";
        QTest::newRow("Russian") << 5 << "05.03.2021 14:07"
                                 << "1234,5";
    }
    // The conventions are set on the results model directly, and columns 1 and 2 hold the time and
    // the value. The value appears without a group separator.
    void listTextsFollowTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, date);
        QFETCH(QString, value);
        Fixture f(false);
        StoreProcedures sp(f.t.db());
        const int idob = sp.updateObjectTemp(5, 1, "Krowa");
        sp.addResult(idob, QDateTime(QDate(2021, 3, 5), QTime(14, 7)), 1234.5f, 1);
        f.lists.reloadObjects(QString());
        f.lists.results()->setConventions(DisplayConventions::forLanguage(language));
        QCOMPARE(f.lists.results()->displayText(0, 1), date);
        QCOMPARE(f.lists.results()->displayText(0, 2), value);
    }

    // A result measured in the spring gap of daylight saving time is listed as the device sent it.
    void wallClockTimeInADaylightSavingGapIsListed() {
        // The zone object is held until the test ends.
        const LocalTimeZone warsaw("Europe/Warsaw");
        Fixture f(false);
        StoreProcedures sp(f.t.db());
        const int idob = sp.updateObjectTemp(5, 1, "Gap");
        // Both times are 02:30 UTC, one on the spring change day and one on the autumn change day,
        // and both are expected unshifted.
        sp.addResult(idob, QDateTime(QDate(2021, 3, 28), QTime(2, 30), Qt::UTC), 1.0f, 1);
        sp.addResult(idob, QDateTime(QDate(2021, 10, 31), QTime(2, 30), Qt::UTC), 2.0f, 2);
        f.lists.reloadObjects(QString());
        SqlListModel *results = f.lists.results();
        QCOMPARE(results->rowCount(), 2);
        const int column = results->columnOf("DATACZAS");
        QCOMPARE(results->index(0, column).data().toString(), QString("28.03.2021 02:30"));
        QCOMPARE(results->index(1, column).data().toString(), QString("31.10.2021 02:30"));
    }

    // The rows read a window at a time are the rows of the whole list read at once, in every
    // order the lists offer, whether read from the top, from the end or by jumps; and each row is
    // found where it is shown.
    void windowsShowTheWholeList_data() {
        // Per direction there are 11 rows: objects by key, by name and by description under three
        // collations each, results by key, by time, by value, and by comment. An empty field is
        // the order by key and an empty collation means none.
        QTest::addColumn<bool>("objects");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("collation");
        QTest::addColumn<bool>("ascending");
        for (const bool ascending : {true, false}) {
            const char *direction = ascending ? "up" : "down";
            QTest::addRow("objects by key %s", direction) << true << ""
                                                          << "" << ascending;
            for (const char *field : {"NAZWA_DEV", "OPIS"})
                for (const char *collation : {"", "KX_ORDER_PL", "KX_ORDER_RU"})
                    QTest::addRow("objects by %s %s %s", field, collation, direction)
                        << true << field << collation << ascending;
            QTest::addRow("results by key %s", direction) << false << ""
                                                          << "" << ascending;
            for (const char *field : {"DATACZAS", "DANE2"})
                QTest::addRow("results by %s %s", field, direction) << false << field << "" << ascending;
            QTest::addRow("results by REZC %s", direction) << false << "REZC"
                                                           << "KX_ORDER_DE" << ascending;
        }
    }
    void windowsShowTheWholeList() {
        QFETCH(bool, objects);
        QFETCH(QString, field);
        QFETCH(QString, collation);
        QFETCH(bool, ascending);
        // The zone is held for the whole test, as in the gap test above.
        const LocalTimeZone warsaw("Europe/Warsaw");
        TestDatabase t;
        const int animal = wideHerd(t);
        ListQuery query;
        query.table = objects ? "OBIEKTY" : "WYNIKI";
        query.idField = objects ? "IDOB" : "IDWYN";
        query.filterField = objects ? "IDDEV" : "IDOB";
        // Objects are filtered to kind 5 and results to the chosen animal.
        query.filterValue = objects ? 5 : animal;
        query.orderField = field;
        query.collation = collation;
        query.ascending = ascending;
        const QList<int> expected = wholeList(t.db(), query);
        // More than two windows are needed for the jumps to cross windows: with 270 objects and
        // 147 results, windowRows must be at most 73.
        QVERIFY(expected.size() > 2 * SqlListModel::windowRows);

        // Each read order gets a freshly loaded model with its own tester, so no pass starts from
        // what an earlier one read.
        const auto keysAt = [&](const QList<int> &positions) {
            SqlListModel model(objects ? ListColumns::objects() : ListColumns::results(), query.idField);
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            model.load(t.db(), query);
            QList<int> keys;
            for (int position : positions)
                keys << model.key(position);
            return keys;
        };
        QList<int> topDown;
        for (int r = 0; r < expected.size(); ++r)
            topDown << r;
        QCOMPARE(keysAt(topDown), expected);
        // Reading from the last row up must give the reference keys reversed.
        QList<int> bottomUp(topDown.crbegin(), topDown.crend());
        QList<int> reversed(expected.crbegin(), expected.crend());
        QCOMPARE(keysAt(bottomUp), reversed);
        QList<int> jumps = topDown;
        // A fixed seed makes the jump order repeatable; jumped holds the keys those positions must
        // show.
        std::shuffle(jumps.begin(), jumps.end(), std::mt19937(3));
        QList<int> jumped;
        for (int position : jumps)
            jumped << expected[position];
        QCOMPARE(keysAt(jumps), jumped);

        SqlListModel model(objects ? ListColumns::objects() : ListColumns::results(), query.idField);
        model.load(t.db(), query);
        // Every fifth row must be found again by its key.
        for (int r = 0; r < expected.size(); r += 5)
            QCOMPARE(model.rowOfKey(expected[r]), r);
        // Object keys run from 1 to 300, so key 10 exists but may belong to kind 6, giving -1.
        // Result key 10000 never exists.
        QCOMPARE(model.rowOfKey(objects ? 10 : 10000), objects ? expected.indexOf(10) : -1);
    }

    // Marks changed behind the lists (marking by dates) show once the rows are read again, the
    // current rows staying where they were.
    void refreshShowsChangedMarksInPlace() {
        // The indexes are taken before the refresh and are read again after it, so the refresh
        // must keep existing rows.
        Fixture f;
        f.lists.setCurrentObjectRow(1);
        f.lists.setCurrentResultRow(2);
        const QModelIndex object = f.lists.objects()->index(1, 0);
        const QModelIndex result = f.lists.results()->index(2, 0);
        QCOMPARE(object.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        f.t.exec("update OBIEKTY set REZI2 = 1");
        f.t.exec("update WYNIKI set REZI1 = 1");
        QSignalSpy changed(f.lists.objects(), &QAbstractItemModel::dataChanged);
        // The rows are read again in place: one dataChanged on the object model, and both current
        // rows unchanged.
        f.lists.refreshRows();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(object.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(result.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(f.lists.currentObjectRow(), 1);
        QCOMPARE(f.lists.currentResultRow(), 2);
    }

    void emptyListsAreHarmless() {
        // With no animals the current object id is 0, and title clicks do not order.
        Fixture f(false);
        QCOMPARE(f.lists.objects()->rowCount(), 0);
        QCOMPARE(f.lists.results()->rowCount(), 0);
        QCOMPARE(f.lists.currentObjectId(), 0);
        f.lists.objectTitleClicked(1); // no ordering on an empty list
        QVERIFY(f.lastSort[0].isEmpty());
        QVERIFY(!f.lists.objectOrder().isSet());
        // Mark-all still runs on an empty list and sets both flags, and cells clicked in a missing
        // row 0 do nothing.
        f.lists.objectTitleClicked(0); // the mark-all still runs
        QVERIFY(f.flOT);
        f.lists.resultTitleClicked(0);
        QVERIFY(f.flWT);
        QCOMPARE(f.lists.objectCellClicked(0, 0), ListsController::CellAction::None);
        QCOMPARE(f.lists.resultCellClicked(0, 0), ListsController::CellAction::None);
    }
};

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TestLists)
#include "tst_lists.moc"
