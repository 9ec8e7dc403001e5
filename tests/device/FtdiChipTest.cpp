/*
 * Checks tftdichip against the recording fake bridge. Each test builds the wrapper on
 * FakeBridgeApi::table(), drives it, and compares the exact call strings, argument codes and
 * returned values. init resets the shared fake before each slot, so statuses set to FT_IO_ERROR
 * and recorded calls never leak into the next case. A chip that was never opened shows handle 0 in
 * the calls; after a successful open it shows the fake's nextHandle, 42.
 */
#include "FTDIchip.h"
#include "DeviceTestMain.h"
#include "FakeBridgeApi.h"
#include "KxError.h"

#include <QTest>
#include <functional>

// The wrapper against a recording bridge API: library codes, masks, messages and list layout.
class FtdiChipTest : public QObject {
    Q_OBJECT

private:
    FakeBridgeApi &api = FakeBridgeApi::instance();

    // Runs call, expects KxError with message, and no library call at all.
    void expectMisuse(const std::function<void()> &call, const QString &message) {
        // Cleared first, so the final comparison sees only what call itself triggered. QFAIL runs
        // only if call returned normally.
        api.calls.clear();
        try {
            call();
            QFAIL("no exception");
        } catch (const KxError &error) {
            QCOMPARE(error.message(), message);
        }
        QCOMPARE(api.calls, QStringList());
    }

private slots:
    void init() { api.reset(); }

    void baudRateCodes_data() {
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<QString>("call");
        const int rates[] = {300,   600,   1200,  2400,   4800,   9600,   14400,
                             19200, 38400, 57600, 115200, 230400, 460800, 921600};
        // Ordinal i selects rates[i], so fBaudRate(0) must reach the library as 300 and
        // fBaudRate(13) as 921600. Ordinal 14 is the first one rejected, in
        // misuseRaisesBeforeAnyCall.
        for (int i = 0; i < 14; ++i)
            QTest::addRow("%d", rates[i]) << i << QStringLiteral("SetBaudRate(0,%1)").arg(rates[i]);
    }
    void baudRateCodes() {
        QFETCH(int, ordinal);
        QFETCH(QString, call);
        tftdichip chip(FakeBridgeApi::table());
        QVERIFY(chip.setBaudRate(fBaudRate(ordinal)));
        QCOMPARE(api.calls, QStringList{call});
    }

    void settingsHandTheLibraryItsCodes() {
        tftdichip chip(FakeBridgeApi::table());
        QVERIFY(chip.openDeviceBySerial("PP123"));
        chip.setBaudRateEx(12345);
        chip.setDataCharacteristics(fBits7, fStopBits2, fParityMark);
        chip.setDataCharacteristics(fBits8, fStopBits1, fParityNone);
        chip.setFlowControl(fFlowRTSCTS, 17, 19);
        chip.setFlowControl(fFlowDTRDSR, 0, 0);
        chip.setFlowControl(fFlowXONXOFF, 0, 0);
        chip.setFlowControl(fFlowNone, 0, 0);
        chip.purgeQueue(fSendQueue);
        chip.purgeQueue(fReceiveQueue);
        chip.purgeQueue(fAll);
        chip.setTimeouts(5, 7);
        chip.setLatencyTimer(2);
        chip.resetDevice();
        chip.cycleDevice();
        chip.setDTR();
        chip.clearDTR();
        chip.setRTS();
        chip.clearRTS();
        // Seven data bits, two stop bits and mark parity go out as 7,2,3, and eight bits, one stop
        // bit and no parity as 8,0,0. RTS/CTS, DTR/DSR and XON/XOFF become 0x0100, 0x0200 and
        // 0x0400, with the XON and XOFF characters passed through. Purging the send queue, the
        // receive queue and both gives masks 2, 1 and 3. Opening by serial passes flag 1.
        const QStringList expected = {
            "OpenEx(PP123,1)",
            "SetBaudRate(42,12345)",
            "SetDataCharacteristics(42,7,2,3)",
            "SetDataCharacteristics(42,8,0,0)",
            "SetFlowControl(42,0x0100,17,19)",
            "SetFlowControl(42,0x0200,0,0)",
            "SetFlowControl(42,0x0400,0,0)",
            "SetFlowControl(42,0x0000,0,0)",
            "Purge(42,2)",
            "Purge(42,1)",
            "Purge(42,3)",
            "SetTimeouts(42,5,7)",
            "SetLatencyTimer(42,2)",
            "ResetDevice(42)",
            "CyclePort(42)",
            "SetDtr(42)",
            "ClrDtr(42)",
            "SetRts(42)",
            "ClrRts(42)",
        };
        QCOMPARE(api.calls, expected);
    }

    void misuseRaisesBeforeAnyCall() {
        tftdichip chip(FakeBridgeApi::table());
        expectMisuse([&] { chip.closeDevice(); }, "tftdichip.closeDevice: Not open");
        expectMisuse([&] { chip.setBaudRate(fBaudRate(14)); }, "tftdichip.setBaudRate: Invalid baud rate");
        expectMisuse([&] { chip.setBaudRate(fBaudRate(-1)); }, "tftdichip.setBaudRate: Invalid baud rate");
        expectMisuse([&] { chip.setDataCharacteristics(fWordLength(2), fStopBits1, fParity(9)); },
                     "tftdichip.setDataCharacteristics: Invalid wordLength");
        expectMisuse([&] { chip.setDataCharacteristics(fBits8, fStopBits(2), fParity(9)); },
                     "tftdichip.setDataCharacteristics: Invalid stopBits");
        expectMisuse([&] { chip.setDataCharacteristics(fBits8, fStopBits1, fParity(5)); },
                     "tftdichip.setDataCharacteristics: Invalid parity");
        expectMisuse([&] { chip.setFlowControl(fFlowControl(4), 0, 0); },
                     "tftdichip.setFlowControl: Invalid flowcontrol");
        expectMisuse([&] { chip.purgeQueue(fQueue(3)); }, "tftdichip.purgeQueue: Invalid queue");

        // After a successful open, a second open of either kind is refused without a library call.
        // The first connection and its handle stay in place.
        QVERIFY(chip.openDeviceBySerial("PP1"));
        expectMisuse([&] { chip.openDeviceBySerial("PP2"); }, "tftdichip.openDeviceBySerial: Already open");
        expectMisuse([&] { chip.openDeviceByDescription("KX"); },
                     "tftdichip.openDeviceByDescription: Already open");
        QVERIFY(chip.fconnected);
        QCOMPARE(chip.fhandle, FT_HANDLE(42));
    }

    void modemLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<uint>("bit");
        QTest::newRow("CTS") << "getCTS" << 0x10u;
        QTest::newRow("DSR") << "getDSR" << 0x20u;
        QTest::newRow("RI") << "getRI" << 0x40u;
        QTest::newRow("DCD") << "getDCD" << 0x80u;
    }
    void modemLines() {
        QFETCH(QString, line);
        QFETCH(uint, bit);
        tftdichip chip(FakeBridgeApi::table());
        const std::function<bool()> query =
            line == "getCTS"   ? std::function<bool()>([&] { return chip.getCTS(); })
            : line == "getDSR" ? std::function<bool()>([&] { return chip.getDSR(); })
            : line == "getRI"  ? std::function<bool()>([&] { return chip.getRI(); })
                               : std::function<bool()>([&] { return chip.getDCD(); });
        // Setting only the tested bit gives true, and setting every other bit of the low byte
        // gives false. So each getter looks at its own bit alone: CTS 0x10, DSR 0x20, RI 0x40, DCD
        // 0x80.
        api.modemStatus = bit;
        QVERIFY(query());
        api.modemStatus = 0xFF & ~bit;
        QVERIFY(!query());
        // A failing status read raises a KxError named after the getter instead of returning
        // false.
        api.status["GetModemStatus"] = FT_IO_ERROR;
        try {
            query();
            QFAIL("no exception");
        } catch (const KxError &error) {
            QCOMPARE(error.message(), QStringLiteral("tftdichip.%1: Error").arg(line));
        }
    }

    void openingAndClosing() {
        tftdichip chip(FakeBridgeApi::table());
        // Presence checks open the device and close it again, leaving the chip unconnected. An
        // empty description reaches OpenEx as a null pointer with flag 2.
        QVERIFY(chip.isPresentBySerial("PP9"));
        QVERIFY(chip.isPresentByDescription(""));
        QVERIFY(!chip.fconnected);
        QCOMPARE(api.calls, (QStringList{"OpenEx(PP9,1)", "Close(42)", "OpenEx(<null>,2)", "Close(42)"}));

        api.calls.clear();
        // With OpenEx failing, both the open and the presence check return false, and no Close
        // follows.
        api.status["OpenEx"] = FT_DEVICE_NOT_FOUND;
        QVERIFY(!chip.openDeviceBySerial("PP0"));
        QVERIFY(!chip.isPresentBySerial("PP0"));
        QVERIFY(!chip.fconnected);
        QCOMPARE(api.calls, (QStringList{"OpenEx(PP0,1)", "OpenEx(PP0,1)"}));

        api.status.remove("OpenEx");
        QVERIFY(chip.openDeviceByDescription("KX device"));
        // A failing Close is still attempted, and the chip is still marked disconnected.
        api.status["Close"] = FT_IO_ERROR;
        chip.closeDevice();
        QVERIFY(!chip.fconnected);
        QCOMPARE(api.calls.last(), QStringLiteral("Close(42)"));
    }

    void transferAndQueues() {
        tftdichip chip(FakeBridgeApi::table());
        char buffer[8] = {};
        int32_t count = -1;
        api.status["Write"] = FT_IO_ERROR;
        // A failed write returns false and leaves dataHasBeenSent unset; only the successful write
        // sets it.
        QVERIFY(!chip.write("I\r", 2, count));
        QVERIFY(!chip.dataHasBeenSent);
        api.status.remove("Write");
        QVERIFY(chip.write("I\r", 2, count));
        QCOMPARE(count, 2);
        QVERIFY(chip.dataHasBeenSent);
        QVERIFY(chip.read(buffer, 5, count));
        QCOMPARE(count, 5);

        // The receive count comes from GetQueueStatus and the send count from GetStatus.
        api.receiveCount = 7;
        api.sendCount = 3;
        QVERIFY(chip.getReceiveQueueStatus(count));
        QCOMPARE(count, 7);
        QVERIFY(chip.getSendQueueStatus(count));
        QCOMPARE(count, 3);
        QCOMPARE(api.calls, (QStringList{"Write(0,490d,2)", "Write(0,490d,2)", "Read(0,5)",
                                         "GetQueueStatus(0)", "GetStatus(0)"}));
    }

    void deviceInfoList() {
        tftdichip chip(FakeBridgeApi::table());
        uint32_t count = 99;
        // The list pointer starts non-null, pointing at count. This shows that an empty device
        // list sets it to nullptr and calls only CreateDeviceInfoList.
        pftdiDeviceList list = reinterpret_cast<pftdiDeviceList>(&count);
        QVERIFY(chip.createDeviceInfoList(count, list));
        QCOMPARE(count, 0u);
        QVERIFY(list == nullptr);
        chip.destroyDeviceInfoList(list);
        QVERIFY(list == nullptr);
        QCOMPARE(api.calls, QStringList{"CreateDeviceInfoList()"});

        api.nodes = {makeNode("FT0001"), makeNode("PP000002")};
        QVERIFY(chip.createDeviceInfoList(count, list));
        QCOMPARE(count, 2u);
        // The nodes lie back to back: the first serial starts at offset 16 and the second at 116,
        // so each node takes 100 bytes.
        const auto *block = reinterpret_cast<const char *>(list);
        QCOMPARE(QByteArray(block + 116), QByteArray("PP000002"));
        QCOMPARE(QByteArray(block + 16), QByteArray("FT0001"));
        chip.destroyDeviceInfoList(list);

        // A failure of either listing call reports count 0 and a null list.
        api.status["GetDeviceInfoList"] = FT_IO_ERROR;
        QVERIFY(!chip.createDeviceInfoList(count, list));
        QCOMPARE(count, 0u);
        QVERIFY(list == nullptr);
        api.status["CreateDeviceInfoList"] = FT_IO_ERROR;
        QVERIFY(!chip.createDeviceInfoList(count, list));
        QCOMPARE(count, 0u);
        QVERIFY(list == nullptr);
    }

    void deviceInfoOfOpenBridge_data() {
        QTest::addColumn<uint>("chipType");
        QTest::addColumn<int>("device");
        // Type code 0 maps to fDevice232BM and code 5 to fDevice232R. Codes 6 and 200 both fall to
        // fDeviceUnknown.
        QTest::newRow("232BM") << 0u << int(fDevice232BM);
        QTest::newRow("232R") << 5u << int(fDevice232R);
        QTest::newRow("code 6") << 6u << int(fDeviceUnknown);
        QTest::newRow("code 200") << 200u << int(fDeviceUnknown);
    }
    void deviceInfoOfOpenBridge() {
        QFETCH(uint, chipType);
        QFETCH(int, device);
        api.chipType = chipType;
        api.id = 0x04036001;
        api.serial = "PP12345678901234"; // 16 characters fill the buffer
        api.description = "KX device";
        tftdichip chip(FakeBridgeApi::table());
        // type starts at a value none of the rows expect, so a call that leaves it unset fails the
        // check.
        fDevice type = fDevice232AM;
        uint16_t pid = 0;
        uint16_t vid = 0;
        QByteArray serial;
        QByteArray description;
        QVERIFY(chip.getDeviceInfo(type, pid, vid, serial, description));
        QCOMPARE(int(type), device);
        // The 32-bit id splits into the vendor id from its high half (0x0403) and the product id
        // from its low half (0x6001).
        QCOMPARE(vid, uint16_t(0x0403));
        QCOMPARE(pid, uint16_t(0x6001));
        QCOMPARE(serial, QByteArray("PP12345678901234"));
        QCOMPARE(description, QByteArray("KX device"));
        // No reserved pointer is passed, which the fake records as none.
        QCOMPARE(api.calls, QStringList{"GetDeviceInfo(0,none)"});
    }

    void waitOutcomeOrder_data() {
        QTest::addColumn<bool>("statusFails");
        QTest::addColumn<uint>("eventWord");
        QTest::addColumn<uint>("received");
        QTest::addColumn<int>("outcome");
        // A failed status read yields fEventError even with a flag set and data waiting. The modem
        // flag 2 wins over the data flag 1, so word 3 gives fEventModemStatus. Word 1 with 5 bytes
        // gives fEventRXChar, and nothing at all gives fEventTimedOut.
        QTest::newRow("failed status wins") << true << 2u << 5u << int(fEventError);
        QTest::newRow("modem change before data") << false << 3u << 5u << int(fEventModemStatus);
        QTest::newRow("data") << false << 1u << 5u << int(fEventRXChar);
        QTest::newRow("nothing") << false << 0u << 0u << int(fEventTimedOut);
    }
    void waitOutcomeOrder() {
        QFETCH(bool, statusFails);
        QFETCH(uint, eventWord);
        QFETCH(uint, received);
        QFETCH(int, outcome);
        if (statusFails)
            api.status["GetStatus"] = FT_IO_ERROR;
        api.eventWord = eventWord;
        api.receiveCount = received;
        tftdichip chip(FakeBridgeApi::table());
        FT_EVENT event = nullptr;
        QCOMPARE(int(chip.waitForEventObject(event, 10)), outcome);
        // Every outcome comes from one EventWait with the given timeout, followed by one
        // GetStatus.
        QCOMPARE(api.calls, (QStringList{"EventWait(10)", "GetStatus(0)"}));
    }

    void eventObjectMasks() {
        tftdichip chip(FakeBridgeApi::table());
        const fEvent kinds[] = {fEventRXChar, fEventModemStatus, fEventAny, fEventTimedOut};
        for (const fEvent kind : kinds) {
            FT_EVENT event = nullptr;
            QVERIFY(chip.createEventObject(kind, event));
            QVERIFY(event != nullptr);
            chip.closeEventObject(event);
            QVERIFY(event == nullptr);
        }
        // The masks follow the kind: 1 for data, 2 for modem, and 3 for both fEventAny and
        // fEventTimedOut.
        QCOMPARE(api.callsNamed("SetEventNotification"),
                 (QStringList{"SetEventNotification(0,1,event)", "SetEventNotification(0,2,event)",
                              "SetEventNotification(0,3,event)", "SetEventNotification(0,3,event)"}));

        // When notification setup fails, the out-parameter stays null and eventsOpen is back at 0,
        // so no event object is left open.
        api.status["SetEventNotification"] = FT_IO_ERROR;
        FT_EVENT event = nullptr;
        QVERIFY(!chip.createEventObject(fEventAny, event));
        QVERIFY(event == nullptr);
        QCOMPARE(api.eventsOpen, 0);
    }
};

KX_DEVICE_TEST(FtdiChipTest)
#include "FtdiChipTest.moc"
