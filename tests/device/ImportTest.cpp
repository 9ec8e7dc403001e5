/*
 * Runs DeviceImport end to end against simulated devices through the real bridge API. MemoryStore
 * catches what is stored, and RecordingView catches labels, progress and counts. ImportRig wires
 * chip, link state, discovery, exchange and import in member order, each later member taking
 * references to earlier ones, so that order must stay. StaySkippingClock keeps exchanges in real
 * time but skips the status stays. SettledImportRig swaps in LineSettledClock and a Write that
 * counts commands, so long imports run in virtual time without outrunning the simulator.
 */
#include "Clock.h"
#include "CommandExchange.h"
#include "DeviceDiscovery.h"
#include "DeviceImport.h"
#include "DeviceLinkState.h"
#include "DeviceTestMain.h"
#include "FTDIchip.h"
#include "MemoryStore.h"
#include "RecordingView.h"
#include "SimulatorFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <atomic>

namespace {

// Real time for the exchanges; the steps of the two-second status stays are only recorded.
class StaySkippingClock : public Clock {
public:
    // Holds every requested sleep in order, whether it was skipped or slept.
    QList<int> sleeps;

    StaySkippingClock() { running_.start(); }
    // Skipped milliseconds are added to the real elapsed time, so now() still moves forward by the
    // full length of every stay.
    QDateTime now() const override { return origin_.addMSecs(running_.elapsed() + skippedMs_); }
    void sleep(int milliseconds) override {
        sleeps.append(milliseconds);
        // The stays, and the device search's two seconds before its second listing.
        if (milliseconds == DeviceImport::stayStepMs || milliseconds >= 2000)
            skippedMs_ += milliseconds;
        else
            QThread::msleep(ulong(milliseconds));
    }
    // The stay total is the number of step-length sleeps times the step. Any other sleep,
    // including one of 2000 ms or more, is left out.
    int stayedMs() const { return int(sleeps.count(DeviceImport::stayStepMs)) * DeviceImport::stayStepMs; }

private:
    QDateTime origin_ = QDateTime::currentDateTime();
    QElapsedTimer running_;
    qint64 skippedMs_ = 0;
};

// The real bridge API, counting the commands written, for LineSettledClock.
namespace lineWatch {
// Counts successful writes that moved at least one byte. SettledImportRig sets it back to 0
// because one counter serves every rig in the process.
std::atomic<int> commandsWritten{0};
FT_STATUS countingWrite(FT_HANDLE handle, const void *buffer, uint32_t bytes, uint32_t *written) {
    const FT_STATUS status = ftSystemFunctions().Write(handle, buffer, bytes, written);
    if (status == FT_OK && *written > 0)
        ++commandsWritten;
    return status;
}
const FtFunctionTable &countingFunctions() {
    // Built once from a copy of the system table with only Write replaced, so every other call
    // reaches the real bridge unchanged.
    static const FtFunctionTable table = [] {
        FtFunctionTable t = ftSystemFunctions();
        t.Write = countingWrite;
        return t;
    }();
    return table;
}
} // namespace lineWatch

// Virtual time that moves only while the line is settled: the simulated device has answered
// every command written and all of its last reply is waiting on this side. Sleeps then cost no
// real time, and the reply rule's quiet second can never pass while bytes are still on their
// way, however slow the machine is.
class LineSettledClock : public Clock {
public:
    LineSettledClock(tftdichip &chip, const KxSimulator &device)
        : chip_(chip)
        , device_(device) {}
    QDateTime now() const override { return origin_.addMSecs(elapsedMs_); }
    // Waits in 1 ms steps until the line is settled, for at most 60 s of real time. It then
    // advances virtual time by the full request, however long the real wait was; after 60 s it
    // advances anyway.
    void sleep(int milliseconds) override {
        QElapsedTimer waited;
        waited.start();
        while (!settled() && waited.elapsed() < 60000)
            QThread::msleep(1);
        elapsedMs_ += milliseconds;
    }

private:
    bool settled() const {
        // Settled needs two things: the simulator has finished as many replies as commands were
        // written, and the receive queue holds at least its last reply's size. With 3 commands
        // written and 2 replies finished, the line is not settled whatever is waiting.
        if (device_.repliesFinished() != lineWatch::commandsWritten)
            return false;
        int32_t waiting = 0;
        chip_.getReceiveQueueStatus(waiting);
        return waiting >= device_.lastReplySize();
    }

    tftdichip &chip_;
    const KxSimulator &device_;
    // A fixed origin, so the virtual times do not depend on when the test runs.
    QDateTime origin_ = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    qint64 elapsedMs_ = 0;
};

// Everything the START handler wires together, with the real bridge API.
struct ImportRig {
    tftdichip chip;
    DeviceLinkState state;
    RecordingView view;
    StaySkippingClock clock;
    MemoryStore store;
    DeviceDiscovery discovery{chip, state, view, clock, QDir::temp().filePath("no-installer-here")};
    CommandExchange exchange{chip, clock};
    DeviceImport import{chip, state, discovery, exchange, store, view, clock};

    // A successful import leaves the bridge open, so the rig closes it to free the device for the
    // next test.
    ~ImportRig() {
        if (chip.fconnected)
            chip.closeDevice();
    }
};

// The same with the line-settled clock, for long imports from one simulated device.
struct SettledImportRig {
    // clock is built from chip, which is declared earlier and so already constructed.
    // commandsWritten is reset because it is process-wide.
    explicit SettledImportRig(const KxSimulator &device)
        : clock(chip, device) {
        lineWatch::commandsWritten = 0;
    }
    ~SettledImportRig() {
        if (chip.fconnected)
            chip.closeDevice();
    }

    tftdichip chip{lineWatch::countingFunctions()};
    DeviceLinkState state;
    RecordingView view;
    LineSettledClock clock;
    MemoryStore store;
    DeviceDiscovery discovery{chip, state, view, clock, QDir::temp().filePath("no-installer-here")};
    CommandExchange exchange{chip, clock};
    DeviceImport import{chip, state, discovery, exchange, store, view, clock};
};

// Kind character '2' is the one the other tests expect to import as kind 6.
SimOptions deviceWith(int objects, int results, SimFault fault = SimFault::None) {
    SimOptions options;
    options.data = SimData::generate(objects, results, 11);
    options.fault = fault;
    options.kindCharacter = '2';
    return options;
}

} // namespace

// The whole import against the simulated device, with an in-memory store.
class ImportTest : public QObject {
    Q_OBJECT

private slots:
    void storesEveryObjectAndResult() {
        const SimOptions options = deviceWith(3, 4);
        auto simulator = startSimulator(options);
        ImportRig rig;
        QVERIFY(rig.import.run());

        // Results are stored object by object, so object i's result r sits at index i*4 + r.
        QCOMPARE(rig.store.objects.size(), 3);
        QCOMPARE(rig.store.results.size(), 12);
        for (int i = 0; i < 3; ++i) {
            const SimObject &expected = options.data.objects.at(i);
            QCOMPARE(rig.store.objects[i].kind, 6);
            QCOMPARE(rig.store.objects[i].idoInDev, int(expected.index));
            QCOMPARE(rig.store.objects[i].name, expected.name);
            for (int r = 0; r < 4; ++r) {
                const MemoryStore::Result &stored = rig.store.results[i * 4 + r];
                QCOMPARE(stored.idob, MemoryStore::identityOf(i));
                QCOMPARE(stored.when, expected.results[r].when);
                QCOMPARE(stored.value, float(expected.results[r].value));
                QCOMPARE(stored.dane3, expected.results[r].dane3);
            }
        }
        QVERIFY(rig.view.shown.contains("identity KX004711 1.15"));
        QCOMPARE(rig.view.kind, 6);
        QCOMPARE(rig.view.finishedKind, 6);
        QVERIFY(rig.view.identified);
        QVERIFY(!rig.view.windowVisible && !rig.view.busy);
        QCOMPARE(rig.view.visibleLabels(), QStringList{"LabImport"});
        const QStringList progress = rig.view.shown.filter("progress");
        QCOMPARE(progress, (QStringList{"progress 0", "progress 60", "progress 80", "progress 100"}));
        // A successful import takes no status stay and reports its counts exactly once.
        QCOMPARE(rig.clock.stayedMs(), 0);
        QCOMPARE(rig.view.reportedCounts.size(), 1);
        const ImportCounts &counts = rig.view.reportedCounts.first();
        QCOMPARE(counts.objectsRead, 3);
        QCOMPARE(counts.objectsComplete, 3);
        QCOMPARE(counts.resultsRead, 12);
        QCOMPARE(counts.resultsImpossible + counts.objectsWithoutResults, 0);
        QVERIFY(!counts.stoppedByClose && !counts.connectionLost);
        QVERIFY(rig.chip.fconnected); // the bridge stays open
        QCOMPARE(rig.state.USBPortSerial, QByteArray("PP4711"));
    }

    // The object list of a full device is longer than a terminal holds unread.
    void fullDeviceArrivesWhole() {
        SimOptions options = deviceWith(255, 1);
        options.paced = false;
        auto simulator = startSimulator(options);
        // 256 exchanges of at least 1.3 s each would take minutes in real time.
        SettledImportRig rig(*simulator);
        QVERIFY(rig.import.run());

        QCOMPARE(rig.view.visibleLabels(), QStringList{"LabImport"});
        QCOMPARE(rig.store.objects.size(), 255);
        QCOMPARE(rig.store.results.size(), 255);
        for (int i = 0; i < 255; ++i) {
            // Object numbers on the device run from 1, so object i carries idoInDev i+1.
            QCOMPARE(rig.store.objects[i].idoInDev, i + 1);
            QCOMPARE(rig.store.objects[i].name, options.data.objects.at(i).name);
            QCOMPARE(rig.store.results[i].idob, MemoryStore::identityOf(i));
            QCOMPARE(rig.store.results[i].value, float(options.data.objects.at(i).results.at(0).value));
        }
        QCOMPARE(rig.view.finishedKind, 6);
    }

    // The sample devices of the demo, served from their data files, import as written.
    void demoDevicesImportAsWritten_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<char>("kindCharacter");
        QTest::addColumn<int>("kind");
        QTest::newRow("cows") << "cows.txt" << '1' << 5;
        QTest::newRow("sheep") << "sheep.txt" << '2' << 6;
        QTest::newRow("pigs") << "pigs.txt" << '4' << 7;
    }
    void demoDevicesImportAsWritten() {
        QFETCH(QString, file);
        QFETCH(char, kindCharacter);
        QFETCH(int, kind);
        SimOptions options;
        QString error;
        // The data files are found under the source tree through KX_SOURCE_DIR.
        QVERIFY2(SimData::load(KX_SOURCE_DIR "/device/sim/demo/" + file, &options.data, &error),
                 qPrintable(error));
        options.kindCharacter = kindCharacter;
        options.paced = false;
        auto simulator = startSimulator(options, false);
        SettledImportRig rig(*simulator);
        QVERIFY(rig.import.run());

        QCOMPARE(rig.store.objects.size(), options.data.objects.size());
        // The expected results are built in stored order: objects in file order, each object's
        // results in turn.
        QList<MemoryStore::Result> expected;
        for (int i = 0; i < options.data.objects.size(); ++i) {
            const SimObject &object = options.data.objects.at(i);
            QCOMPARE(rig.store.objects[i].kind, kind);
            QCOMPARE(rig.store.objects[i].name, object.name);
            for (const SimResult &result : object.results)
                expected.append({MemoryStore::identityOf(i), result.when, float(result.value), result.dane3});
        }
        QCOMPARE(rig.store.results.size(), expected.size());
        for (int r = 0; r < expected.size(); ++r) {
            QCOMPARE(rig.store.results[r].idob, expected[r].idob);
            QCOMPARE(rig.store.results[r].when, expected[r].when);
            QCOMPARE(rig.store.results[r].value, expected[r].value);
            QCOMPARE(rig.store.results[r].dane3, expected[r].dane3);
        }
    }

    void toleratedReplies_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("results");
        QTest::newRow("bad records among results") << int(SimFault::BadRecords) << 2 << 3;
        QTest::newRow("pause inside the object list") << int(SimFault::PauseInReply) << 2 << 1;
        // A device with no objects still finishes, with nothing stored, progress at 100 and the
        // finish shown for kind 6.
        QTest::newRow("list of the end mark alone") << int(SimFault::None) << 0 << 0;
    }
    void toleratedReplies() {
        QFETCH(int, fault);
        QFETCH(int, objects);
        QFETCH(int, results);
        auto simulator = startSimulator(deviceWith(objects, results, SimFault(fault)), false);
        ImportRig rig;
        QVERIFY(rig.import.run());
        QCOMPARE(rig.store.objects.size(), objects);
        QCOMPARE(rig.store.results.size(), objects * results);
        QCOMPARE(rig.view.finishedKind, 6);
        QCOMPARE(rig.view.progress, 100);
    }

    void failures_data() {
        QTest::addColumn<bool>("deviceAttached");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("kindShown");
        // Rows that fail before identification show no kind (-1). The list faults come after the
        // kind is known and show 6.
        QTest::newRow("no bridge") << false << 0 << "LabNodevice" << -1;
        QTest::newRow("silence") << true << int(SimFault::Silent) << "LabNodevice" << -1;
        QTest::newRow("short identification")
            << true << int(SimFault::ShortIdentification) << "LabNodevice" << -1;
        QTest::newRow("wrong identification")
            << true << int(SimFault::WrongIdentification) << "LabNodevice" << -1;
        QTest::newRow("list without end mark") << true << int(SimFault::ListWithoutEnd) << "LabError" << 6;
        QTest::newRow("list with CR after the mark")
            << true << int(SimFault::ListTrailingBytes) << "LabError" << 6;
        QTest::newRow("disconnect in the list") << true << int(SimFault::Disconnect) << "LabError" << 6;
    }
    void failures() {
        QFETCH(bool, deviceAttached);
        QFETCH(int, fault);
        QFETCH(QString, label);
        QFETCH(int, kindShown);
        std::unique_ptr<KxSimulator> simulator;
        if (deviceAttached)
            simulator = startSimulator(deviceWith(2, 2, SimFault(fault)));
        ImportRig rig;
        QVERIFY(rig.import.run());
        QCOMPARE(rig.view.visibleLabels(), QStringList{label});
        // Each failure shows exactly one label and takes exactly one status stay, and the import
        // is never marked finished.
        QCOMPARE(rig.clock.stayedMs(), DeviceImport::statusStayMs);
        QVERIFY(!rig.view.identified);
        QCOMPARE(rig.view.kind, kindShown);
        QCOMPARE(rig.view.finishedKind, -1);
        QVERIFY(rig.store.objects.isEmpty());
        QVERIFY(!rig.view.windowVisible && !rig.view.busy);
    }

    void storeFailures() {
        auto simulator = startSimulator(deviceWith(2, 3));
        ImportRig rig;
        // A result the store refuses is lost alone; a failing object ends the import.
        int offered = 0;
        // The second value offered is refused, and it belongs to object 0. failingObject = 1 makes
        // storing the second object throw, so object 0 is kept with 2 of its 3 results.
        rig.store.rejectValue = [&](float) { return ++offered == 2; };
        rig.store.failingObject = 1;
        try {
            rig.import.run();
            // run must not return normally; the store's error propagates out of it.
            QFAIL("no exception");
        } catch (const KxError &error) {
            QCOMPARE(error.message(), QStringLiteral("database error"));
        }
        QCOMPARE(rig.store.objects.size(), 1);
        QCOMPARE(rig.store.results.size(), 2);
        QCOMPARE(rig.view.finishedKind, -1);
        // Even after the exception, the window is hidden, the busy state is cleared and the import
        // is no longer running.
        QVERIFY(!rig.view.windowVisible && !rig.view.busy);
        QVERIFY(!rig.import.isRunning());
    }

    // A result the store refuses does not end the import, and it is not lost silently either:
    // the import counts it, keeps the store's reason and logs it.
    void refusedResultIsCountedAndLogged() {
        auto simulator = startSimulator(deviceWith(2, 3));
        ImportRig rig;
        int offered = 0;
        rig.store.rejectValue = [&](float) { return ++offered == 2; };
        // ignoreMessage also fails the test if this warning is never logged, so the log line is
        // both checked and kept out of the output.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("of object 1000 not stored: result rejected$"));
        QVERIFY(rig.import.run());
        // Six results were offered over 2 objects and one was refused, so 5 are stored. run still
        // returns true and the kind is finished.
        QCOMPARE(rig.store.results.size(), 5);
        QCOMPARE(rig.view.finishedKind, 6);
        QCOMPARE(rig.view.reportedCounts.size(), 1);
        const ImportCounts &counts = rig.view.reportedCounts.first();
        QCOMPARE(counts.resultsRead, 6);
        QCOMPARE(counts.resultsRefused, 1);
        QCOMPARE(counts.firstRefusal, QStringLiteral("result rejected"));
        QCOMPARE(rig.import.counts().resultsRefused, 1);
    }

    // A close request (the window's close or a termination signal) stops the import before the
    // next object is asked for; what was received is stored and no closing line holds it up.
    void closeRequestStopsBeforeTheNextObject() {
        auto simulator = startSimulator(deviceWith(4, 3));
        ImportRig rig;
        // onPump runs while the view is pumped during the import. The stop is requested as soon as
        // two objects are stored.
        rig.view.onPump = [&] {
            if (rig.store.objects.size() == 2)
                rig.import.requestStop();
        };
        QVERIFY(rig.import.run());
        QCOMPARE(rig.store.objects.size(), 2);
        QCOMPARE(rig.store.results.size(), 6);
        QCOMPARE(simulator->commandsAnswered(), 4); // I, L and two results commands
        QCOMPARE(rig.view.reportedCounts.size(), 1);
        QVERIFY(rig.view.reportedCounts.first().stoppedByClose);
        QCOMPARE(rig.view.reportedCounts.first().objectsComplete, 2);
        // A stop by close shows no closing line, so no status stay is taken, and the kind is not
        // marked finished.
        QCOMPARE(rig.clock.stayedMs(), 0);
        QCOMPARE(rig.view.finishedKind, -1);
        QVERIFY(!rig.view.windowVisible && !rig.view.busy);
        QVERIFY(!rig.import.isRunning());
    }

    // The cable pulled 192 bytes into the second object's 360-byte results reply.
    void unplugKeepsWhatArrivedAndSaysSo() {
        const SimOptions options = deviceWith(3, 40, SimFault::DisconnectInResults);
        auto simulator = startSimulator(options);
        ImportRig rig;
        QVERIFY(rig.import.run());

        QCOMPARE(rig.view.reportedCounts.size(), 1);
        const ImportCounts counts = rig.view.reportedCounts.first();
        QVERIFY(counts.connectionLost);
        // Two objects were read but only the first completely. 40 + 21 counts all of the first
        // object's results and the whole records of the cut reply.
        QCOMPARE(counts.objectsRead, 2);
        QCOMPARE(counts.objectsComplete, 1);
        QCOMPARE(counts.resultsRead, 40 + 21);
        // The object whose reply was cut keeps its 21 whole records; the third is not touched.
        QCOMPARE(rig.store.objects.size(), 2);
        QCOMPARE(rig.store.results.size(), 61);
        for (int r = 0; r < 21; ++r) {
            QCOMPARE(rig.store.results[40 + r].idob, MemoryStore::identityOf(1));
            QCOMPARE(rig.store.results[40 + r].when, options.data.objects.at(1).results.at(r).when);
        }
        QCOMPARE(rig.view.linesShown().filter(QRegularExpression("^Lab(Lost|Skipped|KindUnknown)$")),
                 QStringList{"LabLost"});
        // The lost connection shows LabLost alone and costs one status stay, while the kind still
        // counts as finished.
        QCOMPARE(rig.clock.stayedMs(), DeviceImport::statusStayMs);
        QVERIFY(!rig.view.identified); // the device's labels go
        QCOMPARE(rig.view.finishedKind, 6);
    }

    // A silent or wrongly answering first bridge does not hide a working second one.
    void nextBridgeIsTriedWhenTheFirstDoesNotIdentify_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("silent") << int(SimFault::Silent);
        QTest::newRow("wrong identification") << int(SimFault::WrongIdentification);
    }
    void nextBridgeIsTriedWhenTheFirstDoesNotIdentify() {
        QFETCH(int, fault);
        SimOptions first = deviceWith(1, 1, SimFault(fault));
        first.serial = "PP1111";
        SimOptions second = deviceWith(2, 1);
        second.serial = "PP2222";
        auto simulatorA = startSimulator(first);
        auto simulatorB = startSimulator(second);
        ImportRig rig;
        QVERIFY(rig.import.run());
        // The failing first device answered only its identification command before discovery moved
        // on to the second.
        QCOMPARE(simulatorA->commandsAnswered(), 1);
        QVERIFY(rig.view.shown.contains("identity KX002222 1.15"));
        QCOMPARE(rig.state.USBPortSerial, QByteArray("PP2222"));
        QCOMPARE(rig.store.objects.size(), 2);
        QVERIFY(!rig.view.linesShown().contains("LabNodevice"));
        QCOMPARE(rig.view.finishedKind, 6);
    }

    // What used to pass in silence ends the import with a line of its own, two seconds each.
    void closingLinesTellWhatTheListsWillNotShow_data() {
        QTest::addColumn<char>("kindCharacter");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("results");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("impossible");
        QTest::addColumn<int>("empty");
        // Each of these kind characters ends with LabKindUnknown, while the objects are still
        // stored.
        QTest::newRow("kind 3 (\"3\")")
            << '3' << int(SimFault::None) << 2 << QStringList{"LabKindUnknown"} << 0 << 0;
        QTest::newRow("kind 4 (\"0\")")
            << '0' << int(SimFault::None) << 2 << QStringList{"LabKindUnknown"} << 0 << 0;
        QTest::newRow("kind 13 (\"9\")")
            << '9' << int(SimFault::None) << 2 << QStringList{"LabKindUnknown"} << 0 << 0;
        // per object: one impossible record after each result and a 0xFF record at the end
        QTest::newRow("impossible records")
            << '2' << int(SimFault::BadRecords) << 2 << QStringList{"LabSkipped"} << 6 << 0;
        QTest::newRow("empty results replies")
            << '2' << int(SimFault::None) << 0 << QStringList{"LabSkipped"} << 0 << 2;
        // With both faults, LabSkipped comes before LabKindUnknown, and each line takes its own
        // stay.
        QTest::newRow("both, kind unknown")
            << '3' << int(SimFault::BadRecords) << 2 << QStringList{"LabSkipped", "LabKindUnknown"} << 6 << 0;
    }
    void closingLinesTellWhatTheListsWillNotShow() {
        QFETCH(char, kindCharacter);
        QFETCH(int, fault);
        QFETCH(int, results);
        QFETCH(QStringList, lines);
        QFETCH(int, impossible);
        QFETCH(int, empty);
        SimOptions options = deviceWith(2, results, SimFault(fault));
        options.kindCharacter = kindCharacter;
        auto simulator = startSimulator(options, false);
        ImportRig rig;
        QVERIFY(rig.import.run());
        // stored all the same, under the kind the device reported
        QCOMPARE(rig.store.objects.size(), 2);
        // Objects of an unknown kind are stored under the same kind the view shows.
        QCOMPARE(rig.store.objects.first().kind, rig.view.kind);
        QCOMPARE(rig.store.results.size(), 2 * results);
        const ImportCounts counts = rig.view.reportedCounts.value(0);
        QCOMPARE(counts.resultsImpossible, impossible);
        QCOMPARE(counts.objectsWithoutResults, empty);
        QCOMPARE(rig.view.linesShown().filter(QRegularExpression("^Lab(Lost|Skipped|KindUnknown)$")), lines);
        // Each closing line takes one status stay, so two lines cost twice statusStayMs.
        QCOMPARE(rig.clock.stayedMs(), DeviceImport::statusStayMs * int(lines.size()));
        QVERIFY(rig.view.identified);
        QVERIFY(!rig.view.windowVisible && !rig.view.busy);
    }

    void firstOfSeveralDevicesAndNoReentry() {
        SimOptions second = deviceWith(1, 1);
        second.serial = "PP2222";
        SimOptions first = deviceWith(1, 1);
        first.serial = "PP1111";
        auto simulatorB = startSimulator(second);
        auto simulatorA = startSimulator(first);
        ImportRig rig;
        int refused = 0;
        // Each nested run attempted while the first one is pumping returns false, and refused
        // counts these attempts.
        rig.view.onPump = [&] { refused += rig.import.run() ? 0 : 1; };
        QVERIFY(rig.import.run());
        QVERIFY(refused > 0);
        QVERIFY(rig.view.shown.contains("identity KX001111 1.15"));
        // PP1111 is identified although its simulator started after PP2222's, and PP2222 receives
        // no command at all.
        QCOMPARE(simulatorB->commandsAnswered(), 0);
    }
};

KX_DEVICE_TEST(ImportTest)
#include "ImportTest.moc"
