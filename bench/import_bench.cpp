// Import benchmark: 50 objects x 100 results downloaded from kxsim, measured against the protocol
// floor (every exchange without a minimum length costs at least 1.3 s, the identification 0.31 s,
// plus the 100 ms pause after opening the bridge). Each run imports once into an in-memory store
// and twice into a fresh database through the stored procedures: once calling them alone, once
// counting new against already stored rows as the program does, to show what the store and the
// counting add.
//
//   import_bench [runs]        (default 1; one run takes a little over two minutes)
//   import_bench store         the store alone, plain and counting, three times each

#include "Clock.h"
#include "CommandExchange.h"
#include "Database.h"
#include "DeviceDiscovery.h"
#include "DeviceImport.h"
#include "DeviceLinkState.h"
#include "FTDIchip.h"
#include "ImportStore.h"
#include "ImportStoreSink.h"
#include "ImportView.h"
#include "StoreProcedures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int objects = 50;
constexpr int results = 100;
constexpr int storeAloneObjects = 10;
constexpr double bytesPerSecond = 115200.0 / 10.0;

class MemoryStore : public ImportStoreSink {
public:
    int storeObject(int, int, const QString &) override { return ++objectCount; }
    void storeResult(int, const QDateTime &, float, int) override { ++resultCount; }
    void finishCounting() {}
    int objectCount = 0;
    int resultCount = 0;
};

// The procedures alone, as the store called them before it counted.
class ProceduresStore : public ImportStoreSink {
public:
    explicit ProceduresStore(QSqlDatabase db)
        : procedures(db) {}
    int storeObject(int kind, int idoInDev, const QString &name) override {
        ++objectCount;
        return procedures.updateObjectTemp(kind, idoInDev, name);
    }
    void storeResult(int idob, const QDateTime &when, float value, int dane3) override {
        procedures.addResult(idob, QDateTime(when.date(), when.time()), value, dane3);
        ++resultCount;
    }
    void finishCounting() {}
    StoreProcedures procedures;
    int objectCount = 0;
    int resultCount = 0;
};

// The program's store, which counts new against already stored rows.
class CountingStore : public ImportStoreSink {
public:
    explicit CountingStore(QSqlDatabase db)
        : store(std::move(db)) {
        store.startCounting();
    }
    int storeObject(int kind, int idoInDev, const QString &name) override {
        ++objectCount;
        return store.storeObject(kind, idoInDev, name);
    }
    void storeResult(int idob, const QDateTime &when, float value, int dane3) override {
        store.storeResult(idob, when, value, dane3);
        ++resultCount;
    }
    void finishCounting() { counts = store.finishCounting(); }
    ImportStore store;
    ImportTally::Counts counts;
    int objectCount = 0;
    int resultCount = 0;
};

class QuietView : public ImportView {
public:
    void setLabelVisible(ProgressLabel, bool) override {}
    void processEvents() override { QCoreApplication::processEvents(); }
    void showProgressWindow() override {}
    void hideProgressWindow() override {}
    void setProgress(int) override {}
    void setBusyCursor(bool) override {}
    void setDeviceIdentified(bool) override {}
    void showDeviceIdentity(const QByteArray &, const QByteArray &) override {}
    void setDeviceKind(int) override {}
    void finishImport(int kind) override { finishedKind = kind; }
    bool kindIsShown(int) const override { return true; }
    void reportCounts(const ImportCounts &) override {}
    int finishedKind = -1;
};

} // namespace

int main(int argc, char *argv[]) {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 1;
    // The store without the line: the same calls straight into a fresh database, plain and
    // counting, so that the counting's own cost shows apart from the waits of the line.
    auto storeAlone = [](const char *label, auto makeStore) {
        QTemporaryDir folder;
        const QString file = folder.filePath("KRVbase.fb");
        QFile::copy(KX_TEMPLATE_DB, file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        Database database("bench");
        database.open(file);
        auto store = makeStore(database.connection());
        const QDateTime day(QDate(2026, 9, 1), QTime(6, 0));
        QElapsedTimer timer;
        timer.start();
        for (int object = 1; object <= storeAloneObjects; ++object) {
            const int idob = store.storeObject(5, object, QStringLiteral("animal %1").arg(object));
            for (int result = 0; result < results; ++result)
                store.storeResult(idob, day.addSecs(60 * result), float(result), result);
        }
        store.finishCounting();
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("%-9s %.2f s for %d objects x %d results (%.2f ms a result)\n", label, seconds,
                    storeAloneObjects, results, 1000.0 * seconds / (storeAloneObjects * results));
        std::fflush(stdout);
        return seconds;
    };
    if (argc > 1 && QByteArray(argv[1]) == "store") {
        // The store alone, three times each, taking turns.
        double plain = 0;
        double counting = 0;
        for (int turn = 0; turn < 3; ++turn) {
            plain += storeAlone("store:", [](QSqlDatabase db) { return ProceduresStore(db); });
            counting += storeAlone("counting:", [](QSqlDatabase db) { return CountingStore(db); });
        }
        std::printf("without the line, counting new against stored adds %.2f %% to the store\n",
                    100.0 * (counting - plain) / plain);
        return 0;
    }

    QProcess simulator;
    simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kxsim"),
                    {QStringLiteral("--serial"), QStringLiteral("PP900001"), QStringLiteral("--objects"),
                     QString::number(objects), QStringLiteral("--results"), QString::number(results)});
    if (!simulator.waitForStarted() || !simulator.waitForReadyRead(5000)) {
        std::fprintf(stderr, "import_bench: kxsim did not start\n");
        return 1;
    }

    const int identificationBytes = 18;
    const int listBytes = objects * 25 + 1;
    const int resultBytes = objects * results * 9;
    const double transferSeconds = (identificationBytes + listBytes + resultBytes) / bytesPerSecond;
    const double floorSeconds = 1.3 * (objects + 1) + 0.31 + 0.1;

    std::printf("import of %d objects x %d results from kxsim (%d bytes on a 115200-baud line)\n", objects,
                results, identificationBytes + listBytes + resultBytes);
    int failures = 0;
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
        store.finishCounting();
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (chip.fconnected)
            chip.closeDevice();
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
    const double plainAlone = storeAlone("store:", [](QSqlDatabase db) { return ProceduresStore(db); });
    const double countingAlone = storeAlone("counting:", [](QSqlDatabase db) { return CountingStore(db); });
    std::printf("without the line, counting new against stored adds %.2f %% to the store\n",
                100.0 * (countingAlone - plainAlone) / plainAlone);

    for (int run = 1; run <= runs; ++run) {
        std::printf("run %d\n", run);
        MemoryStore memory;
        const double inMemory = importInto("memory:", memory);
        auto freshDatabase = [](QTemporaryDir &folder) {
            const QString file = folder.filePath("KRVbase.fb");
            QFile::copy(KX_TEMPLATE_DB, file);
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
            return file;
        };
        double inDatabase = 0;
        {
            QTemporaryDir folder;
            Database database("bench");
            database.open(freshDatabase(folder));
            ProceduresStore store(database.connection());
            inDatabase = importInto("database:", store);
        }
        double counting = 0;
        {
            QTemporaryDir folder;
            Database database("bench");
            database.open(freshDatabase(folder));
            CountingStore store(database.connection());
            counting = importInto("counting:", store);
            const ImportTally::Counts &counts = store.counts;
            std::printf("counted: objects %d new, %d known; results %d new, %d known\n", counts.objectsNew,
                        counts.objectsKnown, counts.resultsNew, counts.resultsKnown);
        }
        std::printf("the store adds %.2f %% (target <= 2 %%); counting new against stored adds %.2f %% "
                    "to the store; the counting import is %.3f of the floor\n",
                    100.0 * (inDatabase - inMemory) / inMemory, 100.0 * (counting - inDatabase) / inDatabase,
                    counting / floorSeconds);
        std::fflush(stdout);
    }
    simulator.terminate();
    simulator.waitForFinished(3000);
    return failures;
}
