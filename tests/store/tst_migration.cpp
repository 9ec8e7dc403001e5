/*
 * Checks the documented script that moves an embedded database file onto the tests' Firebird
 * server. The test fills an embedded database, closes it, moves it with move(), and compares its
 * contents with the moved copy through content(). It then checks that known rows keep their keys
 * and new ones get new keys, and that a second move onto the same target is refused and changes
 * nothing.
 */
#include "Database.h"
#include "SqlRun.h"
#include "StoreProcedures.h"
#include "TestDatabase.h"
#include "TestServer.h"

#include <QProcess>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

// The documented move of an embedded database onto a server: scripts/move-database-to-server.sh.
class TestMigration : public QObject {
    Q_OBJECT

    TestServer server_;

    // Runs the script under bash and returns its exit code, or -1 when it does not end within two
    // minutes. The password reaches the script through the ISC_PASSWORD environment variable, not
    // its arguments, and the script's output goes straight to the test's own channels.
    static int move(const QString &file, const DatabaseTarget &target, const QString &password) {
        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ISC_PASSWORD", password);
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start("bash",
                     {KX_SOURCE_DIR "/scripts/move-database-to-server.sh", file, target.connectionString()});
        if (!script.waitForFinished(120000))
            return -1;
        return script.exitCode();
    }

    // Turns every row of OBIEKTY and WYNIKI into one string, so two databases are compared with a
    // single QCOMPARE. coalesce puts '-' in place of a null OPIS or REZC, because in SQL a null
    // part makes the whole concatenation null.
    static QString content(QSqlDatabase db) {
        QString text;
        SqlRun::committed(db, [&] {
            QSqlQuery query(db);
            SqlRun::exec(query,
                         "select (select list(IDOB || '/' || NAZWA_DEV || '/' || coalesce(OPIS, '-'), ';') "
                         "from OBIEKTY) || '|' || (select list(IDWYN || '/' || IDOB || '/' || DANE2 || '/' "
                         "|| DATACZAS || '/' || coalesce(REZC, '-'), ';') from WYNIKI) from RDB$DATABASE");
            // An empty string when the query yields no row.
            text = query.next() ? query.value(0).toString() : QString();
            query.finish();
        });
        return text;
    }

private slots:
    void initTestCase() {
        if (!server_.available())
            QSKIP("the tests' Firebird server is not running (it is started by ctest)");
    }

    void embeddedFileMovesToTheServerWithItsData() {
        TestDatabase embedded;
        StoreProcedures procedures(embedded.db());
        const int idob = procedures.updateObjectTemp(5, 4, "Łaciata");
        procedures.addResult(idob, QDateTime(QDate(2023, 11, 3), QTime(5, 45, 10)), 388.5f, 41);
        procedures.addResult(idob, QDateTime(QDate(2023, 11, 4), QTime(5, 50)), 391.0f, 42);
        embedded.exec("update OBIEKTY set OPIS = 'Obora północna'");
        embedded.exec("update WYNIKI set REZC = 'po wycieleniu' where DANE3 = 42");
        const QString stored = content(embedded.db());
        embedded.database().close(); // the file is open to one program at a time

        DatabaseTarget target = server_.newDatabase();
        target.path.replace(".fdb", "-moved.fdb");
        QCOMPARE(move(embedded.path(), target, server_.password()), 0);

        Database moved(QUuid::createUuid().toString(QUuid::Id128));
        moved.open(target, server_.password());
        QCOMPARE(content(moved.connection()), stored);
        // The import goes on where it was: known rows are found, new ones get fresh keys.
        StoreProcedures serverProcedures(moved.connection());
        // The same device number and name give back the key the row had in the embedded file, so
        // the moved rows are found again.
        QCOMPARE(serverProcedures.updateObjectTemp(5, 4, "Łaciata"), idob);
        QVERIFY(serverProcedures.updateObjectTemp(5, 5, "Mućka") > idob);

        // A second move onto the same database is refused and leaves it as it is.
        const QString now = content(moved.connection());
        moved.close();
        // Nonzero covers both a refusal by the script and the -1 of a timeout.
        QVERIFY(move(embedded.path(), target, server_.password()) != 0);
        moved.open(target, server_.password());
        QCOMPARE(content(moved.connection()), now);
    }
};

QTEST_GUILESS_MAIN(TestMigration)
#include "tst_migration.moc"
