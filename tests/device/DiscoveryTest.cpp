/*
 * Runs DeviceDiscovery::SearchDevices against FakeBridgeApi's scripted bridge list, with a
 * VirtualClock that records sleeps instead of waiting. The tests check which serials fill
 * state.ListaPPDev, how often bridges are listed, and what happens when listing fails. init resets
 * the fake before every test, because FakeBridgeApi::instance() is one object for the whole run.
 * For the failed-listing cases, a shell script written into the test's temporary folder is passed
 * as the installer.
 */
#include "DeviceDiscovery.h"
#include "DeviceLinkState.h"
#include "DeviceTestMain.h"
#include "FTDIchip.h"
#include "FakeBridgeApi.h"
#include "KxError.h"
#include "RecordingView.h"
#include "VirtualClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The device search over a scripted bridge list, in virtual time.
class DiscoveryTest : public QObject {
    Q_OBJECT

private:
    // Tests set nodes and status on this object and read its recorded calls back.
    FakeBridgeApi &api = FakeBridgeApi::instance();
    QTemporaryDir dir;

    // Writes an executable script with the body after the shebang line, and returns its path for
    // DeviceDiscovery.
    QString writeInstaller(const QByteArray &body) {
        const QString path = dir.filePath(QStringLiteral("kx-data-driver-setup"));
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n" + body + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

private slots:
    void init() { api.reset(); }

    // Accepted serials start with upper-case PP at the first character and have at least 5
    // characters; 15 characters still pass.
    void kxSerialRule_data() {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("4 characters") << QByteArray("PP12") << false;
        QTest::newRow("5 characters") << QByteArray("PP123") << true;
        QTest::newRow("lower case") << QByteArray("pp123") << false;
        QTest::newRow("PP from the second character") << QByteArray("xPP12") << false;
        QTest::newRow("15 characters") << QByteArray("PP0123456789012") << true;
    }
    void kxSerialRule() {
        QFETCH(QByteArray, serial);
        QFETCH(bool, accepted);
        api.nodes = {makeNode(serial)};
        tftdichip chip(FakeBridgeApi::table());
        DeviceLinkState state;
        RecordingView view;
        VirtualClock clock;
        DeviceDiscovery discovery(chip, state, view, clock, dir.filePath("none"));
        // One bridge, so 1 is found if the serial is accepted, else 0. USBPortSerial holds the
        // examined serial either way.
        QCOMPARE(discovery.SearchDevices(), accepted ? 1 : 0);
        QCOMPARE(state.ListaPPDev[1], accepted ? serial : QByteArray());
        QCOMPARE(state.USBPortSerial, serial);
        // A search that finds nothing lists the bridges once more, two seconds later.
        QCOMPARE(api.callsNamed("CreateDeviceInfoList").size(), accepted ? 1 : 2);
        QCOMPARE(clock.sleeps, accepted ? QList<int>() : QList<int>{2000});
    }

    void slotsFollowListOrderAndOldSlotsStay() {
        tftdichip chip(FakeBridgeApi::table());
        DeviceLinkState state;
        RecordingView view;
        VirtualClock clock;
        DeviceDiscovery discovery(chip, state, view, clock, dir.filePath("none"));

        api.nodes = {makeNode("PP00001"), makeNode("FT12345"), makeNode("PP00002"), makeNode("PP00003"),
                     makeNode("AB999")};
        // The three PP serials fill slots 1 to 3 in list order, skipping FT12345 and AB999.
        // USBPortSerial ends on AB999, the last bridge listed.
        QCOMPARE(discovery.SearchDevices(), 3);
        QCOMPARE(state.USBPortSerial, QByteArray("AB999"));

        api.nodes = {makeNode("PP00009")};
        // One bridge overwrites slot 1 only; slots 2 and 3 keep the serials from the earlier
        // search.
        QCOMPARE(discovery.SearchDevices(), 1);
        QCOMPARE(state.ListaPPDev[1], QByteArray("PP00009"));
        QCOMPARE(state.ListaPPDev[2], QByteArray("PP00002"));
        QCOMPARE(state.ListaPPDev[3], QByteArray("PP00003"));
        QCOMPARE(view.visibleLabels(), QStringList{"LabSearch"});
        QVERIFY(view.pumps >= 6); // once per examined bridge
    }

    // 105 accepted serials: slots 1 to 100 take PP10000 to PP10099. The last five get no slot, but
    // USBPortSerial still reaches PP10104.
    void moreThanHundredBridgesFillTheHundredSlots() {
        for (int i = 0; i < 105; ++i)
            api.nodes.append(makeNode("PP" + QByteArray::number(10000 + i)));
        tftdichip chip(FakeBridgeApi::table());
        DeviceLinkState state;
        RecordingView view;
        VirtualClock clock;
        DeviceDiscovery discovery(chip, state, view, clock, dir.filePath("none"));
        QCOMPARE(discovery.SearchDevices(), 100);
        QCOMPARE(state.ListaPPDev[100], QByteArray("PP10099"));
        QCOMPARE(state.USBPortSerial, QByteArray("PP10104"));
    }

    void openBridgeIsClosedAfterTheSearch() {
        api.nodes = {makeNode("PP00001")};
        tftdichip chip(FakeBridgeApi::table());
        // A connected bridge before the search, which the search must close.
        QVERIFY(chip.openDeviceBySerial("PP00001"));
        DeviceLinkState state;
        RecordingView view;
        VirtualClock clock;
        DeviceDiscovery discovery(chip, state, view, clock, dir.filePath("none"));
        QCOMPARE(discovery.SearchDevices(), 1);
        QVERIFY(!chip.fconnected);
        QCOMPARE(api.calls.last(), QStringLiteral("Close(42)"));
    }

    void failedListingRunsTheInstaller() {
        const QString marker = dir.filePath("installer-ran");
        // The script sleeps 0.2 s before touching the marker and exits 3, so the marker shows the
        // search waited for it to finish.
        const QString installer = writeInstaller("sleep 0.2; touch '" + marker.toUtf8() + "'; exit 3");
        // Every CreateDeviceInfoList call fails, so both listings fail.
        api.status["CreateDeviceInfoList"] = FT_IO_ERROR;
        tftdichip chip(FakeBridgeApi::table());
        DeviceLinkState state;
        RecordingView view;
        VirtualClock clock;
        DeviceDiscovery discovery(chip, state, view, clock, installer);
        QCOMPARE(discovery.SearchDevices(), 0);
        QVERIFY(QFile::exists(marker));
        QVERIFY(state.FlagaStop);
        QCOMPARE(view.shown.first(), QStringLiteral("+LabelFTDI"));
        QCOMPARE(view.shown.mid(1, 2), (QStringList{"-LabelFTDI", "+LabSearch"}));
        // The installer is waited for in 100 ms steps, then the second listing comes 2 s later.
        QVERIFY(clock.sleeps.size() >= 2);
        QCOMPARE(clock.sleeps.first(), 100);
        QCOMPARE(clock.sleeps.last(), 2000);
        QCOMPARE(api.callsNamed("CreateDeviceInfoList").size(), 2);
    }

    void installerThatCannotStartIsReported() {
        api.status["CreateDeviceInfoList"] = FT_IO_ERROR;
        tftdichip chip(FakeBridgeApi::table());
        DeviceLinkState state;
        RecordingView view;
        VirtualClock clock;
        const QString missing = dir.filePath("missing/kx-data-driver-setup");
        DeviceDiscovery discovery(chip, state, view, clock, missing);
        try {
            discovery.SearchDevices();
            QFAIL("no exception");
        } catch (const KxError &error) {
            // The message starts with the installer path followed by a colon and a space.
            QVERIFY2(error.message().startsWith(missing + ": "), qPrintable(error.message()));
        }
        // No waits happen when the installer cannot even start.
        QVERIFY(clock.sleeps.isEmpty());
    }
};

KX_DEVICE_TEST(DiscoveryTest)
#include "DiscoveryTest.moc"
