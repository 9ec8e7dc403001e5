/*
 * Checks that the schema upgrade adds the two unique indexes to a database that lacks them without
 * touching its rows, and leaves them off when rows already repeat. Each case drops both indexes
 * from a fresh fixture, inserts rows, snapshots both tables, runs the upgrade twice, then compares
 * the snapshot and the index count.
 */
#include "KxError.h"
#include "SchemaUpgrade.h"
#include "TestDatabase.h"

#include <QtTest>

// An embedded database made before the uniqueness rules of the import rows gets them at
// start-up, without any change to its data; one whose rows repeat keeps them and goes without.
class TestUniqueRules : public QObject {
    Q_OBJECT

    static int count(TestDatabase &t, const QString &sql) { return t.scalarFromSecond(sql).toInt(); }
    // Counts the two named indexes only where the system table flags them unique, so 2 means both
    // rules are in force and 0 means neither.
    static int rules(TestDatabase &t) {
        return count(t, "select count(*) from RDB$INDICES where RDB$UNIQUE_FLAG = 1 and RDB$INDEX_NAME in "
                        "('UQ_OBIEKTY_DEVICE_OBJECT', 'UQ_WYNIKI_RECORD')");
    }
    // Rows are ordered by id, with fields joined by '/' and rows by ';', so equal strings mean
    // equal data. coalesce keeps a null name from turning that row's whole concatenation into
    // null.
    static QString content(TestDatabase &t) {
        return t.scalarFromSecond("select list(IDOB || '/' || IDDEV || '/' || IDO_INDEV || '/' || "
                                  "coalesce(NAZWA_DEV, '-'), ';') from (select * from OBIEKTY order by IDOB)")
                   .toString() +
               '|' +
               t.scalarFromSecond("select list(IDWYN || '/' || IDOB || '/' || DANE3 || '/' || DANE2, ';') "
                                  "from (select * from WYNIKI order by IDWYN)")
                   .toString();
    }

private slots:
    void olderDatabaseGetsTheRulesOnce_data() {
        // false leaves every row distinct; true adds an object and a result that repeat the first
        // ones' values under new ids.
        QTest::addColumn<bool>("repeatedRows");
        QTest::newRow("distinct rows") << false;
        QTest::newRow("rows stored twice") << true;
    }
    void olderDatabaseGetsTheRulesOnce() {
        QFETCH(bool, repeatedRows);
        TestDatabase t;
        QCOMPARE(rules(t), 2); // a new database has them from its schema
        t.exec("drop index UQ_OBIEKTY_DEVICE_OBJECT");
        t.exec("drop index UQ_WYNIKI_RECORD");
        t.exec("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV) values (1, 5, 1, 'Mućka')");
        t.exec("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV) values (2, 5, 2, null)");
        t.exec("insert into WYNIKI (IDWYN, IDOB, DATACZAS, DANE2, DANE3) values "
               "(1, 1, '2024-01-01 06:00', 400, 7)");
        if (repeatedRows) {
            t.exec("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV) values (3, 5, 1, 'Mućka')");
            t.exec("insert into WYNIKI (IDWYN, IDOB, DATACZAS, DANE2, DANE3) values "
                   "(2, 1, '2024-01-01 06:00', 400, 7)");
        }
        const QString before = content(t);

        SchemaUpgrade::run(t.db());
        SchemaUpgrade::run(t.db()); // a second start changes nothing

        QCOMPARE(content(t), before);
        QCOMPARE(rules(t), repeatedRows ? 0 : 2);
        // With the rules in place, a fourth object that repeats object 1's device numbers must be
        // refused, and exec turns the refusal into the exception.
        if (!repeatedRows)
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     t.exec("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV) "
                                            "values (4, 5, 1, 'Mućka')"));
    }
};

QTEST_GUILESS_MAIN(TestUniqueRules)
#include "tst_uniquerules.moc"
