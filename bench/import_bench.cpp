// Import benchmark: 50 objects x 100 results downloaded from kxsim into an in-memory store,
// measured against the protocol floor (every exchange without a minimum length costs at least
// 1.3 s, the identification 0.31 s, plus the 100 ms pause after opening the bridge).
//
//   import_bench [runs]        (default 1; one run takes a little over a minute)

#include "Clock.h"
#include "CommandExchange.h"
#include "DeviceDiscovery.h"
#include "DeviceImport.h"
#include "DeviceLinkState.h"
#include "FTDIchip.h"
#include "ImportStoreSink.h"
#include "ImportView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int objects = 50;
constexpr int results = 100;
constexpr double bytesPerSecond = 115200.0 / 10.0;

class MemoryStore : public ImportStoreSink {
public:
    int storeObject(int, int, const QString &) override { return ++objectCount; }
    void storeResult(int, const QDateTime &, float, int) override { ++resultCount; }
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
    int finishedKind = -1;
};

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 1;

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

    std::printf("import of %d objects x %d results from kxsim (%d bytes on a 115200-baud line)\n", objects, results,
                identificationBytes + listBytes + resultBytes);
    int failures = 0;
    for (int run = 1; run <= runs; ++run) {
        tftdichip chip;
        DeviceLinkState state;
        QuietView view;
        MemoryStore store;
        DeviceDiscovery discovery(chip, state, view, systemClock(), QString());
        CommandExchange exchange(chip, systemClock());
        DeviceImport import(chip, state, discovery, exchange, store, view, systemClock());
        QElapsedTimer timer;
        timer.start();
        import.run();
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (chip.fconnected)
            chip.closeDevice();
        const bool complete = store.objectCount == objects && store.resultCount == objects * results;
        failures += complete ? 0 : 1;
        std::printf("run %d: %.2f s  floor %.2f s  line transfer %.2f s  floor+transfer %.2f s  ratio to floor %.3f  "
                    "ratio to floor+transfer %.3f  (%d objects, %d results stored)\n",
                    run, seconds, floorSeconds, transferSeconds, floorSeconds + transferSeconds, seconds / floorSeconds,
                    seconds / (floorSeconds + transferSeconds), store.objectCount, store.resultCount);
        std::fflush(stdout);
    }
    simulator.terminate();
    simulator.waitForFinished(3000);
    return failures;
}
