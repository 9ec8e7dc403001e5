/*
 * Drives CommandExchange::SendCommand over a tftdichip bound to the recording fake bridge table,
 * with a VirtualClock whose sleeps only add to elapsedMs. followSchedule makes each GetQueueStatus
 * answer from that clock, so a test decides when bytes arrive. The assertions then check the
 * recorded library calls, the sleeps taken and the reply bytes. init resets the shared fake and
 * the clock before every slot, because both outlive a single test.
 */
#include "CommandExchange.h"
#include "DeviceTestMain.h"
#include "FTDIchip.h"
#include "FakeBridgeApi.h"
#include "VirtualClock.h"

#include <QTest>
#include <map>

// The reply-collection rule in virtual time: the receive count follows a schedule of
// (milliseconds after the write → bytes waiting).
class ExchangeTest : public QObject {
    Q_OBJECT

private:
    FakeBridgeApi &api = FakeBridgeApi::instance();
    VirtualClock clock;

    // The count is the bytes of the latest entry whose time has passed, or 0 before the first one.
    // With {{20,30},{850,55}}, a poll at 500 ms sees 30 and a poll at 900 ms sees 55. The schedule
    // is captured by value, so it outlives the caller's temporary map.
    void followSchedule(const std::map<qint64, uint32_t> &schedule) {
        api.receiveCountSource = [this, schedule] {
            uint32_t count = 0;
            for (const auto &[atMs, bytes] : schedule) {
                if (clock.elapsedMs >= atMs)
                    count = bytes;
            }
            return count;
        };
    }

private slots:
    void init() {
        api.reset();
        clock = VirtualClock();
    }

    void identifyStopsAtTheMinimumAndReadsAtMostFiveMore() {
        followSchedule({{0, 25}});
        tftdichip chip(FakeBridgeApi::table());
        CommandExchange exchange(chip, clock);
        // Expecting 17 with 25 waiting, the count already reaches 17 after the 10 ms sleep. One
        // read of 17+5 = 22 bytes follows, and the reply keeps size 25 with the three unread bytes
        // left zero.
        const QByteArray reply = exchange.SendCommand("I\r", 17);
        QCOMPARE(reply.size(), 25);
        QCOMPARE(reply.left(22), QByteArray("abcdefghijklmnopqrstuv"));
        QCOMPARE(reply.mid(22), QByteArray(3, '\0'));
        QCOMPARE(api.calls,
                 (QStringList{"Purge(0,1)", "Write(0,490d,2)", "GetQueueStatus(0)", "Read(0,22)"}));
        QCOMPARE(clock.sleeps, (QList<int>{10, 300}));
    }

    void pauseInsideTheReplyDoesNotEndCollection() {
        // 30 bytes, a 0.8 s gap, 25 more, then silence.
        followSchedule({{20, 30}, {850, 55}});
        tftdichip chip(FakeBridgeApi::table());
        CommandExchange exchange(chip, clock);
        const QByteArray reply = exchange.SendCommand("L\r", 0);
        QCOMPARE(reply.size(), 55);
        QCOMPARE(api.callsNamed("Read"), QStringList{"Read(0,55)"});
        // Ends once the count has stood still for more than a second, plus the settle time.
        QVERIFY(clock.elapsedMs > 850 + 1000 + 300);
        QVERIFY(clock.elapsedMs <= 850 + 1000 + 300 + 20);
    }

    void silenceGivesAnEmptyReplyWithoutARead() {
        followSchedule({});
        tftdichip chip(FakeBridgeApi::table());
        CommandExchange exchange(chip, clock);
        QCOMPARE(exchange.SendCommand("I\r", 17), QByteArray());
        QVERIFY(api.callsNamed("Read").isEmpty());
        // Nothing ever arrives, so collection ends after more than a second of unchanged count
        // plus the 300 ms settle, with at most 20 ms to spare.
        QVERIFY(clock.elapsedMs > 1300 && clock.elapsedMs <= 1320);
    }

    void shortReplyIsWhatCameOnceQuiet() {
        followSchedule({{30, 10}});
        tftdichip chip(FakeBridgeApi::table());
        CommandExchange exchange(chip, clock);
        QCOMPARE(exchange.SendCommand("I\r", 17), QByteArray("abcdefghij"));
    }

    void failedPurgeOrWriteAnswersAtOnce_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("purge") << "Purge" << QStringList{"Purge(0,1)"};
        QTest::newRow("write") << "Write" << QStringList{"Purge(0,1)", "Write(0,4d010d,3)"};
    }
    void failedPurgeOrWriteAnswersAtOnce() {
        QFETCH(QString, failing);
        QFETCH(QStringList, calls);
        // The failing step is chosen by name. The 9 waiting bytes are never polled, because the
        // exchange answers empty before its first sleep.
        api.status[failing] = FT_IO_ERROR;
        api.receiveCount = 9;
        tftdichip chip(FakeBridgeApi::table());
        CommandExchange exchange(chip, clock);
        QCOMPARE(exchange.SendCommand(QByteArray("M\x01\r"), 0), QByteArray());
        QCOMPARE(api.calls, calls);
        QVERIFY(clock.sleeps.isEmpty());
    }

    void failedReadKeepsOnlyWhatWasRead() {
        followSchedule({{0, 40}});
        api.status["Read"] = FT_IO_ERROR;
        tftdichip chip(FakeBridgeApi::table());
        CommandExchange exchange(chip, clock);
        QCOMPARE(exchange.SendCommand("L\r", 0), QByteArray());
    }
};

KX_DEVICE_TEST(ExchangeTest)
#include "ExchangeTest.moc"
