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
#include <QThread>

namespace {

// Real time for the exchanges, or speedUp times faster where a test runs many of them; the
// two-second status stays are only recorded.
class StaySkippingClock : public Clock {
public:
    QList<int> sleeps;
    int speedUp = 1;

    StaySkippingClock() { running_.start(); }
    QDateTime now() const override { return origin_.addMSecs(running_.elapsed() * speedUp); }
    void sleep(int milliseconds) override {
        sleeps.append(milliseconds);
        if (milliseconds < 2000)
            QThread::msleep(ulong(milliseconds / speedUp));
    }

private:
    QDateTime origin_ = QDateTime::currentDateTime();
    QElapsedTimer running_;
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

    ~ImportRig() {
        if (chip.fconnected)
            chip.closeDevice();
    }
};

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
        QVERIFY(!rig.clock.sleeps.contains(2000));
        QVERIFY(rig.chip.fconnected); // the bridge stays open
        QCOMPARE(rig.state.USBPortSerial, QByteArray("PP4711"));
    }

    // The object list of a full device is longer than a terminal holds unread.
    void fullDeviceArrivesWhole() {
        SimOptions options = deviceWith(255, 1);
        options.paced = false;
        auto simulator = startSimulator(options);
        ImportRig rig;
        // 256 exchanges of at least 1.3 s each would take minutes; the replies come at once.
        rig.clock.speedUp = 10;
        QVERIFY(rig.import.run());

        QCOMPARE(rig.view.visibleLabels(), QStringList{"LabImport"});
        QCOMPARE(rig.store.objects.size(), 255);
        QCOMPARE(rig.store.results.size(), 255);
        for (int i = 0; i < 255; ++i) {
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
        QVERIFY2(SimData::load(KX_SOURCE_DIR "/device/sim/demo/" + file, &options.data, &error),
                 qPrintable(error));
        options.kindCharacter = kindCharacter;
        options.paced = false;
        auto simulator = startSimulator(options, false);
        ImportRig rig;
        rig.clock.speedUp = 10;
        QVERIFY(rig.import.run());

        QCOMPARE(rig.store.objects.size(), options.data.objects.size());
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
        QCOMPARE(rig.clock.sleeps.last(), 2000);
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
        rig.store.rejectValue = [&](float) { return ++offered == 2; };
        rig.store.failingObject = 1;
        try {
            rig.import.run();
            QFAIL("no exception");
        } catch (const KxError &error) {
            QCOMPARE(error.message(), QStringLiteral("database error"));
        }
        QCOMPARE(rig.store.objects.size(), 1);
        QCOMPARE(rig.store.results.size(), 2);
        QCOMPARE(rig.view.finishedKind, -1);
        QVERIFY(!rig.view.windowVisible && !rig.view.busy);
        QVERIFY(!rig.import.isRunning());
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
        rig.view.onPump = [&] { refused += rig.import.run() ? 0 : 1; };
        QVERIFY(rig.import.run());
        QVERIFY(refused > 0);
        QVERIFY(rig.view.shown.contains("identity KX001111 1.15"));
        QCOMPARE(simulatorB->commandsAnswered(), 0);
    }
};

KX_DEVICE_TEST(ImportTest)
#include "ImportTest.moc"
