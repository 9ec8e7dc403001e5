/*
 * Checks that a store connection survives its server going away in the middle of an import.
 * Results written before the stop stay stored, and each write while the server is away throws
 * ConnectionLostError. After resume, the same StoreProcedures object on the same Database writes
 * again.
 */
#include "ConnectionLostError.h"
#include "Database.h"
#include "SqlRun.h"
#include "StoreProcedures.h"
#include "TestServer.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// A server of the test's own that goes away in the middle of an import and comes back.
class TestServerFaults : public QObject {
    Q_OBJECT

    static int count(Database &db, const QString &sql) {
        // -1 stands for a query that returned no row, so it cannot be mistaken for a real count of
        // 0.
        int value = -1;
        SqlRun::committed(db.connection(), [&] {
            QSqlQuery query(db.connection());
            SqlRun::exec(query, sql);
            value = query.next() ? query.value(0).toInt() : -1;
            query.finish();
        });
        return value;
    }

private slots:
    void serverGoneMidImportKeepsWhatWasStoredAndReconnects() {
        QTemporaryDir folder;
        const TestServer server = TestServer::startOwn(folder.filePath("server"));
        Database db;
        db.open(server.newDatabase(), server.password());
        StoreProcedures procedures(db.connection());
        const QDateTime morning(QDate(2024, 5, 2), QTime(6, 0));
        const int idob = procedures.updateObjectTemp(5, 1, "Krasula");
        for (int r = 0; r < 3; ++r)
            procedures.addResult(idob, morning.addSecs(60 * r), 400.0f, r);

        // Three results are already stored at this point, so what was committed before the stop
        // can be counted afterwards.
        server.stop();
        for (int attempt = 0; attempt < 2; ++attempt) { // the failure, then a step while still away
            try {
                procedures.addResult(idob, morning.addSecs(600), 401.0f, 10);
                QFAIL("a result was stored with the server away");
            } catch (const ConnectionLostError &e) {
                QVERIFY2(e.message().startsWith("The connection to the database server was lost."),
                         qPrintable(e.message()));
            }
        }

        server.resume();
        procedures.addResult(idob, morning.addSecs(600), 401.0f, 10);
        // Neither failed attempt stored anything: one object and 3 + 1 = 4 results, the three
        // written before the stop plus the one written after resume.
        QCOMPARE(count(db, "select count(*) from OBIEKTY"), 1);
        QCOMPARE(count(db, "select count(*) from WYNIKI"), 4);
    }
};

QTEST_GUILESS_MAIN(TestServerFaults)
#include "tst_serverfaults.moc"
