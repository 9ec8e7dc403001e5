// Import benchmark: 50 objects x 100 results downloaded from kxsim, measured against the protocol
// floor (every exchange without a minimum length costs at least 1.3 s, the identification 0.31 s,
// plus the 100 ms pause after opening the bridge). Each run imports once into an in-memory store,
// once into a fresh database file through the stored procedures, once into a fresh database on a
// Firebird server of its own on the loopback interface, to show what each store adds, and once
// into a database already holding 1 000 animals with 200 000 results with the restore point that
// the program makes before every import.
//
//   import_bench [runs]        (default 1; one run takes a little over two minutes)

#include "Clock.h"
#include "CommandExchange.h"
#include "Database.h"
#include "DeviceDiscovery.h"
#include "DeviceImport.h"
#include "DeviceLinkState.h"
#include "FTDIchip.h"
#include "ImportStore.h"
#include "ImportView.h"
#include "RestorePoints.h"
#include "SqlRun.h"
#include "TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int objects = 50;
constexpr int results = 100;
// A 115200-baud line sends ten bit times per byte, so this is 11 520 bytes a second; the 46 269
// bytes printed below therefore take about 4.02 s on the line.
constexpr double bytesPerSecond = 115200.0 / 10.0;

// Keeps nothing, so the in-memory run measures the protocol and the import code alone; the other
// runs are compared against it.
class MemoryStore : public ImportStoreSink {
public:
    // Hands out ids 1, 2, 3 … in call order, so results stored afterwards still receive a distinct
    // object id.
    int storeObject(int, int, const QString &) override { return ++objectCount; }
    void storeResult(int, const QDateTime &, float, int) override { ++resultCount; }
    int objectCount = 0;
    int resultCount = 0;
};

// The program's store, counting what passes through it.
class DatabaseStore : public ImportStoreSink {
public:
    // The lambda captures `this`, so a DatabaseStore must stay where it was built for as long as
    // the import can call it.
    explicit DatabaseStore(QSqlDatabase db, RestorePoints *points = nullptr)
        : store(db) {
        // The restore point before storing, as the program makes it.
        if (points)
            store.setBeforeStoring([this, points, db](const QByteArray &deviceSerial) {
                // Times only the restore point, not the storing that follows it.
                QElapsedTimer timer;
                timer.start();
                points->make(db, RestorePoint::Reason::Import, QString::fromLatin1(deviceSerial));
                // Overwritten on each call, so after an import this holds the time of the last
                // restore point made.
                restorePointSeconds = timer.nsecsElapsed() / 1e9;
            });
    }
    // Forwards to the wrapped store, which calls the hook installed above when one is set.
    void beforeStoring(const QByteArray &deviceSerial) override { store.beforeStoring(deviceSerial); }
    int storeObject(int kind, int idoInDev, const QString &name) override {
        // Counted before the store is called, so main's completeness check counts the calls that
        // reached the store.
        ++objectCount;
        return store.storeObject(kind, idoInDev, name);
    }
    void storeResult(int idob, const QDateTime &when, float value, int dane3) override {
        store.storeResult(idob, when, value, dane3);
        ++resultCount;
    }
    ImportStore store;
    double restorePointSeconds = 0;
    int objectCount = 0;
    int resultCount = 0;
};

// 1 000 animals with 200 000 results, the data volume the program is designed for.
void fillFull(QSqlDatabase db) {
    // All 1 000 objects and 200 000 results go in as one committed unit, from a single server-side
    // block.
    SqlRun::committed(db, [&] {
        QSqlQuery q(db);
        // gen_id(GEN_OBIEKTY_ID, 0) reads the generator without advancing it, and each result
        // takes that value as its IDOB. Dates step 10 hours per result plus one minute per object:
        // o = 3, r = 2 gives 1 203 minutes, 2020-01-02 02:03.
        SqlRun::exec(q, "execute block as declare o integer = 0; declare r integer; begin "
                        "while (o < 1000) do begin "
                        "  insert into OBIEKTY (IDDEV, IDO_INDEV, NAZWA_DEV, OPIS, REZI2) "
                        "    values (7, 1000 + :o, 'Animal ' || :o, 'Description of animal ' || :o, 0); "
                        "  r = 0; "
                        "  while (r < 200) do begin "
                        "    insert into WYNIKI (IDOB, DATACZAS, DANE1, DANE2, DANE3, DANE4, REZI1) "
                        "      values (gen_id(GEN_OBIEKTY_ID, 0), dateadd(:r * 600 + :o minute to timestamp "
                        "'2020-01-01 06:00'), 0, mod(:o * 37 + :r * 11, 2000), :r, 0, 0); "
                        "    r = r + 1; "
                        "  end "
                        "  o = o + 1; "
                        "end "
                        "end");
        // Releases the statement before the commit runs.
        q.finish();
    });
}

class QuietView : public ImportView {
public:
    void setLabelVisible(ProgressLabel, bool) override {}
    // The one method here that does work: it keeps Qt's event loop turning while the import waits
    // on the device.
    void processEvents() override { QCoreApplication::processEvents(); }
    void showProgressWindow() override {}
    void hideProgressWindow() override {}
    void setProgress(int) override {}
    void setBusyCursor(bool) override {}
    void setDeviceIdentified(bool) override {}
    void showDeviceIdentity(const QByteArray &, const QByteArray &) override {}
    void setDeviceKind(int) override {}
    // Records which kind the import finished with.
    void finishImport(int kind) override { finishedKind = kind; }
    bool kindIsShown(int) const override { return true; }
    void reportCounts(const ImportCounts &) override {}
    int finishedKind = -1;
};

} // namespace

int main(int argc, char *argv[]) {
    // Declared before the application object, so the directory exists while the application lives
    // and is removed only after it.
    QTemporaryDir runtime;
    // Set before QCoreApplication is built, so Qt finds a private runtime directory from the
    // start.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives atoi 0, which qMax raises to a single run.
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 1;

    QProcess simulator;
    simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kxsim"),
                    {QStringLiteral("--serial"), QStringLiteral("PP900001"), QStringLiteral("--objects"),
                     QString::number(objects), QStringLiteral("--results"), QString::number(results)});
    // The first output from kxsim is taken as the sign that it is ready; a simulator that stays
    // silent for 5 s ends the benchmark.
    if (!simulator.waitForStarted() || !simulator.waitForReadyRead(5000)) {
        std::fprintf(stderr, "import_bench: kxsim did not start\n");
        return 1;
    }

    const int identificationBytes = 18;
    const int listBytes = objects * 25 + 1;
    const int resultBytes = objects * results * 9;
    const double transferSeconds = (identificationBytes + listBytes + resultBytes) / bytesPerSecond;
    // One 1.3 s exchange for the list and one for each object, plus identification and the pause:
    // 1.3 × 51 + 0.41 = 66.71 s.
    const double floorSeconds = 1.3 * (objects + 1) + 0.31 + 0.1;

    std::printf("import of %d objects x %d results from kxsim (%d bytes on a 115200-baud line)\n", objects,
                results, identificationBytes + listBytes + resultBytes);
    int failures = 0;
    // Generic over the store, so MemoryStore and DatabaseStore both work; each call builds a new
    // chip, link state, discovery and exchange, so no connection state passes from one import to
    // the next.
    auto importInto = [&](const char *label, auto &store) {
        tftdichip chip;
        DeviceLinkState state;
        QuietView view;
        DeviceDiscovery discovery(chip, state, view, systemClock(), QString());
        CommandExchange exchange(chip, systemClock());
        DeviceImport import(chip, state, discovery, exchange, store, view, systemClock());
        QElapsedTimer timer;
        timer.start();
        import.run();
        const double seconds = timer.nsecsElapsed() / 1e9;
        // Closes the bridge when the import left it open, so the next import can open it again.
        if (chip.fconnected)
            chip.closeDevice();
        // An import counts as complete only with exactly 50 objects and 5 000 results; every
        // shortfall adds one to the exit code.
        const bool complete = store.objectCount == objects && store.resultCount == objects * results;
        failures += complete ? 0 : 1;
        std::printf(
            "%-9s %.2f s  floor %.2f s  line transfer %.2f s  floor+transfer %.2f s  ratio to floor %.3f  "
            "ratio to floor+transfer %.3f  (%d objects, %d results stored)\n",
            label, seconds, floorSeconds, transferSeconds, floorSeconds + transferSeconds,
            seconds / floorSeconds, seconds / (floorSeconds + transferSeconds), store.objectCount,
            store.resultCount);
        std::fflush(stdout);
        return seconds;
    };
    QTemporaryDir serverFolder;
    // One server serves every run; each run asks it for a new database.
    const TestServer server = TestServer::startOwn(serverFolder.filePath("server"));
    for (int run = 1; run <= runs; ++run) {
        std::printf("run %d\n", run);
        MemoryStore memory;
        const double inMemory = importInto("memory:", memory);
        QTemporaryDir folder;
        const QString file = folder.filePath("KRVbase.fb");
        // Each run starts from a copy of the template, in a temporary folder that is new for that
        // run.
        QFile::copy(KX_TEMPLATE_DB, file);
        // Sets owner read and write on the copy so the database can write to it, whatever
        // permissions the template had.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        double inDatabase = 0;
        {
            // The block closes the store and the connection before the next database is opened.
            Database database("bench");
            database.open(file);
            DatabaseStore store(database.connection());
            inDatabase = importInto("database:", store);
        }
        // For example, 70.00 s in memory against 70.70 s in the database prints 1.00 %.
        std::printf("the store adds %.2f %% (target <= 2 %%)\n", 100.0 * (inDatabase - inMemory) / inMemory);
        double onServer = 0;
        {
            Database database("bench-server");
            database.open(server.newDatabase(), server.password());
            DatabaseStore store(database.connection());
            onServer = importInto("server:", store);
        }
        std::printf("the server store adds %.2f %% (target <= 2 %%)\n",
                    100.0 * (onServer - inMemory) / inMemory);

        QTemporaryDir fullFolder;
        const QString fullFile = fullFolder.filePath("KRVbase.fb");
        QFile::copy(KX_TEMPLATE_DB, fullFile);
        QFile::setPermissions(fullFile, QFile::ReadOwner | QFile::WriteOwner);
        {
            Database database("bench_full");
            database.open(fullFile);
            // Filled before the restore points and the store exist, so the large data is in place
            // before the import begins.
            fillFull(database.connection());
            RestorePoints points(fullFile);
            DatabaseStore store(database.connection(), &points);
            const double withPoint = importInto("full+rp:", store);
            std::printf(
                "restore point of 1000 animals / 200000 results took %.3f s = %.2f %% of the protocol "
                "floor (target <= 2 %%); the import into the full database with it is %.2f %% over the "
                "in-memory run\n",
                store.restorePointSeconds, 100.0 * store.restorePointSeconds / floorSeconds,
                100.0 * (withPoint - inMemory) / inMemory);
        }
    }
    // Stops the simulator that every run shared; the exit code is the number of incomplete
    // imports.
    simulator.terminate();
    simulator.waitForFinished(3000);
    return failures;
}
