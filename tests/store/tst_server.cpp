/*
 * Tests several connections to one database on the tests' Firebird server, each acting as a
 * separate program. Rows one connection stores are seen by the other, two simultaneous imports
 * store each row once, and an import's tally counts only what it stored itself. A change that
 * waits on a row lock held by another connection completes after that connection commits, and
 * failed opens raise distinct error types whose messages name the fault. Each test asks server_
 * for a new database; connect() gives each connection its own name, scalar() reads in a
 * transaction of its own, and waitsForLock() watches the monitoring tables through a third
 * connection.
 */
#include "ConnectionLostError.h"
#include "Database.h"
#include "ImportTally.h"
#include "KxError.h"
#include "RowChanges.h"
#include "SqlRun.h"
#include "StoreProcedures.h"
#include "TestServer.h"

#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <atomic>
#include <future>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Two programs on one database of the tests' Firebird server, each with a connection of its own.
class TestServerDatabase : public QObject {
    Q_OBJECT

    TestServer server_;

    // A new UUID as the name keeps two connections to the same target apart.
    std::unique_ptr<Database> connect(const DatabaseTarget &target) {
        auto database = std::make_unique<Database>(QUuid::createUuid().toString(QUuid::Id128));
        database->open(target, server_.password());
        return database;
    }

    // One value read in a fresh transaction, so it sees what others committed up to now.
    static QVariant scalar(Database &db, const QString &sql) {
        // When the query returns no row the value stays a null QVariant, and callers' toInt() then
        // reads 0.
        QVariant value;
        SqlRun::committed(db.connection(), [&] {
            QSqlQuery query(db.connection());
            SqlRun::exec(query, sql);
            if (query.next())
                value = query.value(0);
            query.finish();
        });
        return value;
    }

    // Waits until another connection runs a statement containing `text` that waits for a lock.
    static bool waitsForLock(Database &monitor, const QString &text) {
        // Polls for up to 60 seconds, each time in a new transaction so the monitoring tables are
        // read afresh. The monitor's own statement also contains `text`, so CURRENT_CONNECTION is
        // excluded or it would always match itself.
        return QTest::qWaitFor(
            [&] {
                return scalar(monitor,
                              "select count(*) from MON$STATEMENTS where MON$STATE = 1 and "
                              "MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SQL_TEXT containing '" +
                                  text + "'")
                           .toInt() > 0;
            },
            60000);
    }

    // Runs an import of `objects` objects with `results` results each, as the device import does,
    // and returns what it counted as new and as known.
    static ImportTally::Counts importHerd(const DatabaseTarget &target, const QString &password, int objects,
                                          int results) {
        // A connection of its own, so two imports running in separate threads never share one.
        Database db(QUuid::createUuid().toString(QUuid::Id128));
        db.open(target, password);
        ImportTally tally(db.connection());
        // start() comes before any store, and finish() returns the counts. For object 2, result 3
        // the value passed is 2003 and the time is 06:03, so values stay distinct as long as
        // results stays under 1000.
        tally.start();
        for (int i = 1; i <= objects; ++i) {
            const int idob = tally.storeObject(5, i, QString("Krowa %1").arg(i));
            for (int r = 0; r < results; ++r)
                tally.storeResult(idob, QDateTime(QDate(2024, 3, 1), QTime(6, 0)).addSecs(60 * r), 400.0f + r,
                                  1000 * i + r);
        }
        return tally.finish();
    }

    // A loopback port nobody listens on: one the system hands out, closed again at once.
    static int unusedPort() {
        // The zeroed address has port 0, so bind lets the system pick a free port, and getsockname
        // reads which one. Closing the socket leaves nobody listening on it. The function returns
        // 0 when bind or getsockname fails, which the caller checks.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }

private slots:
    void initTestCase() {
        if (!server_.available())
            QSKIP("the tests' Firebird server is not running (it is started by ctest)");
    }

    void changesOfOneProgramAreSeenByTheOther() {
        const DatabaseTarget target = server_.newDatabase();
        auto office = connect(target);
        auto parlour = connect(target);
        QVERIFY(office->isServer());
        // For a server database, file() reports the connection string rather than a path.
        QCOMPARE(office->file(), target.connectionString());

        StoreProcedures officeImport(office->connection());
        const int idob = officeImport.updateObjectTemp(5, 1, "Mućka");
        officeImport.addResult(idob, QDateTime(QDate(2024, 1, 5), QTime(7, 30)), 410.5f, 17);
        // parlour sees the row because scalar() reads in a fresh transaction of its own.
        QCOMPARE(
            scalar(*parlour, "select count(*) from WYNIKI where IDOB = " + QString::number(idob)).toInt(), 1);
        QCOMPARE(scalar(*parlour, "select NAZWA_DEV from OBIEKTY").toString(), QString("Mućka"));

        // Edits and marks from both programs are kept.
        RowChanges(parlour->connection()).setObjectDescription(idob, "Obora 2");
        // The two programs change different columns of the same row, and the check below shows
        // that both changes survive.
        RowChanges(office->connection()).setObjectMark(idob, 1);
        QCOMPARE(scalar(*office, "select OPIS || ':' || REZI2 from OBIEKTY").toString(),
                 QString("Obora 2:1"));

        // Deleting on one while the other still shows the rows: the other's changes to them do
        // nothing and raise no error.
        const int idwyn = scalar(*office, "select IDWYN from WYNIKI").toInt();
        RowChanges parlourRows(parlour->connection());
        SqlRun::committed(office->connection(), [&] {
            QSqlQuery query(office->connection());
            SqlRun::exec(query, "delete from WYNIKI where IDOB = " + QString::number(idob));
            SqlRun::exec(query, "delete from OBIEKTY where IDOB = " + QString::number(idob));
            query.finish();
        });
        parlourRows.setResultComment(idwyn, "po wycieleniu");
        parlourRows.setObjectMark(idob, 0);
        // The changes to rows that no longer exist have not brought them back.
        QCOMPARE(scalar(*parlour, "select count(*) from OBIEKTY").toInt(), 0);
    }

    void simultaneousImportsStoreEachRowOnce() {
        const DatabaseTarget target = server_.newDatabase();
        const QString password = server_.password();
        constexpr int objects = 15;
        constexpr int results = 12;
        // Each thread counts itself in and then spins until both have, so the two imports start as
        // close together as possible.
        std::atomic<int> ready{0};
        auto run = [&] {
            ++ready;
            while (ready < 2)
                std::this_thread::yield();
            return importHerd(target, password, objects, results);
        };
        auto first = std::async(std::launch::async, run);
        auto second = std::async(std::launch::async, run);
        const ImportTally::Counts one = first.get(); // rethrows a failure of either import
        const ImportTally::Counts other = second.get();

        // Each import counts what it stored itself: together exactly what the database holds.
        QCOMPARE(one.objectsNew + other.objectsNew, objects);
        QCOMPARE(one.resultsNew + other.resultsNew, objects * results);
        for (const ImportTally::Counts &counts : {one, other}) {
            // Each import met every row, counting each one either as new or as known.
            QCOMPARE(counts.objectsNew + counts.objectsKnown, objects);
            QCOMPARE(counts.resultsNew + counts.resultsKnown, objects * results);
        }

        auto check = connect(target);
        QCOMPARE(scalar(*check, "select count(*) from OBIEKTY").toInt(), objects);
        QCOMPARE(scalar(*check, "select count(*) from WYNIKI").toInt(), objects * results);
        // No result is left without its object.
        QCOMPARE(scalar(*check, "select count(*) from WYNIKI w where not exists "
                                "(select 1 from OBIEKTY o where o.IDOB = w.IDOB)")
                     .toInt(),
                 0);
    }

    // Another computer stores some of the same results in the middle of this import's run of one
    // animal: this import counts them as known, not as its own.
    void importCountsOnlyWhatItStoredItself() {
        const DatabaseTarget target = server_.newDatabase();
        auto office = connect(target);
        auto parlour = connect(target);
        const QDateTime morning(QDate(2024, 3, 1), QTime(6, 0));
        ImportTally tally(office->connection());
        tally.start();
        const int idob = tally.storeObject(5, 1, "Krasula");
        tally.storeResult(idob, morning, 400.0f, 1);
        StoreProcedures parlourImport(parlour->connection());
        // This result is new to the database. The next call returns false because minute 0 is
        // already stored, so addResult reports whether it added a row.
        QVERIFY(parlourImport.addResult(idob, morning.addSecs(60), 401.0f, 2));
        QVERIFY(!parlourImport.addResult(idob, morning, 400.0f, 1));
        parlourImport.updateObjectTemp(5, 2, "Mucka");
        // This call sees minute 1 as known, minute 2 as new, and object 2 as known. That gives 1
        // new and 1 known object, and 2 new and 1 known results.
        tally.storeResult(idob, morning.addSecs(60), 401.0f, 2);
        tally.storeResult(idob, morning.addSecs(120), 402.0f, 3);
        tally.storeObject(5, 2, "Mucka");
        const ImportTally::Counts counts = tally.finish();
        QCOMPARE(counts.objectsNew, 1);
        QCOMPARE(counts.objectsKnown, 1);
        QCOMPARE(counts.resultsNew, 2);
        QCOMPARE(counts.resultsKnown, 1);
        QCOMPARE(scalar(*parlour, "select count(*) from WYNIKI").toInt(), 3);
    }

    // The second program's change meets a row the first one holds in an open transaction: it
    // waits, meets the conflict once the first commits, and is run again with success.
    void changeWaitingForAnotherProgramIsRetried_data() {
        QTest::addColumn<bool>("newObject");
        QTest::newRow("same new object from two imports") << true;
        QTest::newRow("same row edited by two programs") << false;
    }
    void changeWaitingForAnotherProgramIsRetried() {
        QFETCH(bool, newObject);
        const DatabaseTarget target = server_.newDatabase();
        auto first = connect(target);
        auto monitor = connect(target);
        int idob = 0;
        if (!newObject)
            idob = StoreProcedures(first->connection()).updateObjectTemp(5, 9, "Krasula");

        // The first connection's open transaction stores or updates the row without committing, so
        // it holds that row's lock until the commit below.
        QSqlDatabase held = first->connection();
        QVERIFY(held.transaction());
        QSqlQuery hold(held);
        if (newObject) {
            QVERIFY(hold.exec("execute procedure P_UPDATEOBIEKT_TEMP(5, 9, 'Krasula', '', '', 0)"));
            QVERIFY(hold.next());
            idob = hold.value(0).toInt();
        } else {
            QVERIFY(hold.exec("update OBIEKTY set OPIS = 'first' where IDOB = " + QString::number(idob)));
        }
        // Only the query's result is released here; the transaction, and with it the lock, stays
        // open.
        hold.finish();

        const QString password = server_.password();
        auto second = std::async(std::launch::async, [&] {
            Database db(QUuid::createUuid().toString(QUuid::Id128));
            db.open(target, password);
            if (newObject)
                return StoreProcedures(db.connection()).updateObjectTemp(5, 9, "Krasula");
            RowChanges(db.connection()).setObjectDescription(idob, "second");
            return idob;
        });
        // The commit must come only after the second connection is seen waiting. Otherwise the
        // second could start after the commit, and the waiting and retry would never be exercised.
        QVERIFY(waitsForLock(*monitor, newObject ? "P_UPDATEOBIEKT_TEMP" : "update OBIEKTY"));
        QVERIFY(held.commit());

        // In the new-object row, the second import gets back the key the first one created, and
        // the count of 1 shows that no duplicate object was made.
        QCOMPARE(second.get(), idob);
        QCOMPARE(scalar(*monitor, "select count(*) from OBIEKTY").toInt(), 1);
        if (!newObject)
            QCOMPARE(scalar(*monitor, "select OPIS from OBIEKTY").toString(), QString("second"));
    }

    void openFailuresSayWhatIsWrong_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("says");
        QTest::newRow("wrong password") << "password"
                                        << "refused the user name \"SYSDBA\" or the password";
        QTest::newRow("no server on the port") << "port"
                                               << "cannot be reached";
        QTest::newRow("no such database") << "path"
                                          << "could not be opened";
    }
    void openFailuresSayWhatIsWrong() {
        QFETCH(QString, fault);
        QFETCH(QString, says);
        DatabaseTarget target = server_.newDatabase();
        QString password = server_.password();
        // Each row breaks one thing: the password, the path or the port.
        if (fault == "password")
            password += "x";
        if (fault == "path")
            target.path += ".missing";
        if (fault == "port") {
            target.port = unusedPort();
            QVERIFY(target.port > 0);
        }
        Database db(QUuid::createUuid().toString(QUuid::Id128));
        // Each handler also checks that the fault is the one this row made, so an error of the
        // wrong type fails the test.
        try {
            db.open(target, password);
            QFAIL("the database opened");
        } catch (const Database::LoginRejected &e) {
            QCOMPARE(fault, QString("password"));
            QVERIFY2(e.message().contains(says), qPrintable(e.message()));
        } catch (const ConnectionLostError &e) {
            QCOMPARE(fault, QString("port"));
            // The message must also name the port that could not be reached.
            QVERIFY2(e.message().contains(says) && e.message().contains(QString::number(target.port)),
                     qPrintable(e.message()));
        } catch (const KxError &e) {
            QCOMPARE(fault, QString("path"));
            QVERIFY2(e.message().contains(says) && e.message().contains(target.path),
                     qPrintable(e.message()));
        }
        // A failed open leaves the Database closed.
        QVERIFY(!db.isOpen());
    }
};

// Runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(TestServerDatabase)
#include "tst_server.moc"
