#include "DeviceTestMain.h"
#include "FTDIchip.h"
#include "FTDIthread.h"
#include "SimulatorFixture.h"

#include <QTest>

// Event delivery against the simulator: notifications reach the handlers on this thread.
class EventThreadTest : public QObject {
    Q_OBJECT

private:
    struct Calls {
        QList<int> received;   // bytes waiting at each call
        QList<int> waitingNow; // what the queue held right then
        int sendQueueEmpty = 0;
        int errors = 0;
    };

    void watch(tftdichip &chip, Calls &calls) {
        chip.setupCommEvents(
            [&calls](tftdichip *ftdi, int32_t length) {
                int32_t waiting = 0;
                ftdi->getReceiveQueueStatus(waiting);
                calls.received.append(length);
                calls.waitingNow.append(waiting);
            },
            [&calls](tftdichip *) { ++calls.sendQueueEmpty; }, [&calls](tftdichip *) { ++calls.errors; });
    }

private slots:
    void receiveAndSendQueueNotifications() {
        auto simulator = startSimulator();
        tftdichip chip;
        QVERIFY(chip.openDeviceBySerial("PP4711"));
        chip.setTimeouts(5, 5);
        Calls calls;
        watch(chip, calls);
        QVERIFY(chip.startCommEvents());
        QVERIFY(!chip.startCommEvents());

        int32_t written = 0;
        QVERIFY(chip.write("I\r", 2, written));
        QTRY_VERIFY(!calls.received.isEmpty() && calls.received.last() == 18);
        QCOMPARE(calls.received, calls.waitingNow);

        // Once the owner has read the bytes, no further receive call follows.
        char reply[32];
        QVERIFY(chip.read(reply, 18, written));
        QTest::qWait(100);
        const int receivedCalls = calls.received.size();
        QTest::qWait(200);
        QCOMPARE(calls.received.size(), receivedCalls);
        // The send queue is reported empty once after the write, and not again without a write.
        QCOMPARE(calls.sendQueueEmpty, 1);
        QCOMPARE(calls.errors, 0);

        QVERIFY(chip.stopCommEvents());
        QVERIFY(!chip.stopCommEvents());
        QVERIFY(chip.thread == nullptr);
        chip.closeDevice();
    }

    void nothingForUnregisteredWrappersOrLateHandlers() {
        auto simulator = startSimulator();
        tftdichip chip;
        QVERIFY(chip.openDeviceBySerial("PP4711"));
        Calls calls;
        watch(chip, calls);
        ftdiPostNotification(WM_FTDI_RXCHAR, &chip);
        ftdiPostNotification(WM_FTDI_TXEMPTY, &chip);
        ftdiPostNotification(WM_FTDI_ERROR, &chip);
        QTest::qWait(50);
        QCOMPARE(calls.sendQueueEmpty + calls.errors + int(calls.received.size()), 0);

        // Handlers set after the start were empty when the thread copied them: never called.
        chip.setupCommEvents({}, {}, {});
        QVERIFY(chip.startCommEvents());
        watch(chip, calls);
        int32_t written = 0;
        QVERIFY(chip.write("I\r", 2, written));
        QTest::qWait(300);
        QCOMPARE(calls.sendQueueEmpty + calls.errors + int(calls.received.size()), 0);

        // Closing stops the thread before the bridge goes.
        chip.closeDevice();
        QVERIFY(chip.thread == nullptr);
    }

    void vanishedLineReportsErrors() {
        auto simulator = startSimulator();
        tftdichip chip;
        QVERIFY(chip.openDeviceBySerial("PP4711"));
        Calls calls;
        watch(chip, calls);
        QVERIFY(chip.startCommEvents());
        simulator->stop();
        QTRY_VERIFY(calls.errors > 0);
        chip.closeDevice();
        QVERIFY(chip.thread == nullptr);
    }
};

KX_DEVICE_TEST(EventThreadTest)
#include "EventThreadTest.moc"
