#include "Clock.h"
#include "CommandExchange.h"
#include "DeviceTestMain.h"
#include "FTDIchip.h"
#include "SimReplies.h"
#include "SimulatorFixture.h"
#include "VirtualBridgeDirectory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

termios settingsOf(const QString &ttyPath) {
    termios settings{};
    const int fd = ::open(QFile::encodeName(ttyPath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ::tcgetattr(fd, &settings);
    ::close(fd);
    return settings;
}

void writeEntry(const QString &name, const QByteArray &content) {
    QDir().mkpath(VirtualBridgeDirectory::path());
    QFile file(VirtualBridgeDirectory::path() + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

QList<ftdiDeviceNode> listedNodes() {
    uint32_t count = 0;
    if (FT_CreateDeviceInfoList(&count) != FT_OK)
        return {};
    QList<ftdiDeviceNode> nodes(count);
    FT_GetDeviceInfoList(nodes.data(), &count);
    return nodes.mid(0, count);
}

} // namespace

// The bridge API over a pseudo-terminal served by the simulator.
class TtyBackendTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QDir(VirtualBridgeDirectory::path()).removeRecursively(); }

    void listsRegisteredBridgesAndSkipsBadEntries() {
        auto simulator = startSimulator();
        writeEntry("garbage", "this is not an entry\n\x01\x02");
        writeEntry("PP000777", "serial=PP000777\ndescription=gone\ntty=/dev/pts/99999\n");
        writeEntry("relative", "serial=PP000778\ntty=pts/1\n");
        writeEntry("empty", "");
        // Left behind by a simulator that crashed: its terminal number may be someone else's now.
        QProcess ended;
        ended.start("sleep", {"0"});
        QVERIFY(ended.waitForStarted());
        const QByteArray endedPid = QByteArray::number(ended.processId());
        QVERIFY(ended.waitForFinished());
        writeEntry("PP000779", "serial=PP000779\ntty=" + QFile::encodeName(simulator->ttyPath()) +
                                   "\npid=" + endedPid + "\n");
        writeEntry("PP01234567890123456789",
                   "serial=PP01234567890123456789\ndescription=" + QByteArray(100, 'd') +
                       "\ntty=" + QFile::encodeName(simulator->ttyPath()) + "\n");

        const QList<ftdiDeviceNode> nodes = listedNodes();
        QCOMPARE(nodes.size(), 2);
        QCOMPARE(QByteArray(nodes[0].serialNumber), QByteArray("PP01234567890123456789").left(15));
        QCOMPARE(nodes[0].serialNumber[15], '\0');
        QCOMPARE(QByteArray(nodes[0].description), QByteArray(63, 'd'));
        QCOMPARE(QByteArray(nodes[1].serialNumber), QByteArray("PP4711"));
        QCOMPARE(QByteArray(nodes[1].description), QByteArray("KX device (simulated)"));
        QCOMPARE(nodes[1].deviceType, 5u);
        QCOMPARE(nodes[1].id, 0x04036001u);

        // A bridge is opened by the (cut) serial its node shows.
        tftdichip chip;
        QVERIFY(chip.openDeviceBySerial(QByteArray(nodes[0].serialNumber)));
        chip.closeDevice();
        QVERIFY(!chip.openDeviceBySerial("PP000777"));
        QVERIFY(!chip.fconnected);
    }

    void lineSettingsReachTheTerminal() {
        auto simulator = startSimulator();
        tftdichip chip;
        QVERIFY(chip.openDeviceBySerial("PP4711"));
        QVERIFY(chip.setBaudRate(fBaud115200));
        // A pseudo-terminal keeps 8 bits without parity whatever it is told; speed, stop bits
        // and handshake stay as set.
        QVERIFY(chip.setDataCharacteristics(fBits7, fStopBits2, fParityEven));
        QVERIFY(chip.setFlowControl(fFlowRTSCTS, 0, 0));
        termios line = settingsOf(simulator->ttyPath());
        QCOMPARE(cfgetospeed(&line), speed_t(B115200));
        QVERIFY(line.c_cflag & CSTOPB);
        QVERIFY(line.c_cflag & CRTSCTS);
        QVERIFY(chip.setBaudRate(fBaud14400));

        QVERIFY(chip.setDataCharacteristics(fBits8, fStopBits1, fParityNone));
        QVERIFY(chip.setFlowControl(fFlowNone, 0, 0));
        QVERIFY(chip.setLatencyTimer(2));
        QVERIFY(chip.api().SetUSBParameters(chip.fhandle, 16, 16) == FT_OK);
        line = settingsOf(simulator->ttyPath());
        QCOMPARE(line.c_cflag & CSIZE, tcflag_t(CS8));
        QVERIFY(!(line.c_cflag & (CSTOPB | PARENB | CRTSCTS)));
        QVERIFY(!(line.c_lflag & ICANON) && !(line.c_iflag & ICRNL));
        chip.closeDevice();
    }

    void queuesPurgeAndReadTimeout() {
        auto simulator = startSimulator();
        tftdichip chip;
        QVERIFY(chip.openDeviceBySerial("PP4711"));
        QVERIFY(chip.setTimeouts(100, 100));

        QVERIFY(simulator->sendRaw("hello"));
        int32_t waiting = 0;
        QTRY_VERIFY(chip.getReceiveQueueStatus(waiting) && waiting == 5);
        QVERIFY(chip.purgeQueue(fReceiveQueue));
        QVERIFY(chip.getReceiveQueueStatus(waiting));
        QCOMPARE(waiting, 0);

        // Bytes already counted come first, then what arrives during the read.
        QVERIFY(simulator->sendRaw("abc"));
        QTRY_VERIFY(chip.getReceiveQueueStatus(waiting) && waiting == 3);
        QVERIFY(simulator->sendRaw("de"));
        char buffer[10] = {};
        int32_t got = -1;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(chip.read(buffer, 10, got));
        QCOMPARE(got, 5);
        QCOMPARE(QByteArray(buffer, 5), QByteArray("abcde"));
        QVERIFY(timer.elapsed() >= 90 && timer.elapsed() < 1000);

        QVERIFY(chip.write("I\r", 2, got));
        QTRY_VERIFY(chip.getSendQueueStatus(waiting) && waiting == 0);
        chip.closeDevice();
    }

    void exchangeWithTheSimulator() {
        SimOptions options;
        options.kindCharacter = '4';
        auto simulator = startSimulator(options);
        tftdichip chip;
        QVERIFY(chip.openDeviceBySerial("PP4711"));
        chip.setTimeouts(5, 5);
        CommandExchange exchange(chip, systemClock());
        QElapsedTimer timer;
        timer.start();
        const QByteArray reply = exchange.SendCommand("I\r", 17);
        QCOMPARE(reply, QByteArray("PP KX004711 1.154\r"));
        QVERIFY(timer.elapsed() < 1000);
        const QByteArray list = exchange.SendCommand("L\r", 0);
        QCOMPARE(list.size(), 2 * 25 + 1);
        QVERIFY(list.endsWith('*'));
        chip.closeDevice();
    }

    // A terminal holds at most 4 095 unread bytes; longer replies must still arrive whole.
    void longRepliesArriveWhole_data() {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("results");
        QTest::addColumn<int>("replyLength");
        QTest::newRow("list of 255 objects") << QByteArray("L\r") << 255 << 0 << 25 * 255 + 1;
        QTest::newRow("600 results of one object") << QByteArray("M\x01\r") << 1 << 600 << 9 * 600;
    }
    void longRepliesArriveWhole() {
        QFETCH(QByteArray, command);
        QFETCH(int, objects);
        QFETCH(int, results);
        QFETCH(int, replyLength);
        SimOptions options;
        options.data = SimData::generate(objects, results, 3);
        auto simulator = startSimulator(options);
        QByteArray expected;
        for (const SimObject &object : options.data.objects) {
            if (command == "L\r")
                expected += SimReplies::objectRecord(object);
            for (const SimResult &result : object.results)
                expected += SimReplies::resultRecord(result);
        }
        if (command == "L\r")
            expected += '*';
        QCOMPARE(expected.size(), replyLength);

        tftdichip chip;
        QVERIFY(chip.openDeviceBySerial("PP4711"));
        chip.setBaudRate(fBaud115200);
        chip.setTimeouts(5, 5);
        CommandExchange exchange(chip, systemClock());
        const QByteArray reply = exchange.SendCommand(command, 0);
        QCOMPARE(reply.size(), replyLength);
        QVERIFY(reply == expected);
        chip.closeDevice();
    }

    void vanishedTerminalFailsWithoutHanging() {
        auto simulator = startSimulator();
        tftdichip chip;
        QVERIFY(chip.openDeviceBySerial("PP4711"));
        chip.setTimeouts(5000, 5000);
        simulator->stop();

        QElapsedTimer timer;
        timer.start();
        char buffer[4];
        int32_t count = 0;
        QVERIFY(!chip.read(buffer, 4, count));
        QVERIFY(!chip.write("I\r", 2, count));
        QVERIFY(!chip.getReceiveQueueStatus(count));
        QVERIFY(!chip.getSendQueueStatus(count));
        QVERIFY(!chip.purgeQueue(fAll));
        QVERIFY(!chip.setBaudRate(fBaud9600));
        QVERIFY(timer.elapsed() < 1000);
        chip.closeDevice();
        QVERIFY(!chip.isPresentBySerial("PP4711"));
        QVERIFY(FT_Read(chip.fhandle, buffer, 4, reinterpret_cast<uint32_t *>(&count)) == FT_INVALID_HANDLE);
    }
};

KX_DEVICE_TEST(TtyBackendTest)
#include "TtyBackendTest.moc"
