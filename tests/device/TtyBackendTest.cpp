/*
 * Drives the bridge API, both the FT_ functions and tftdichip, against a pseudo-terminal that an
 * in-process simulator serves and registers as a virtual bridge. The helpers write registration
 * entries by hand, list the bridges the API reports and read a terminal's line settings through a
 * second descriptor. Each test starts a simulator of its own. Cleanup removes the whole
 * registration folder afterwards, so entries written by one test never reach the next.
 */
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
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Opens the terminal a second time and reads its termios settings. These belong to the terminal,
// not to one descriptor, so they show what the bridge under test has set.
termios settingsOf(const QString &ttyPath) {
    termios settings{};
    const int fd = ::open(QFile::encodeName(ttyPath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ::tcgetattr(fd, &settings);
    ::close(fd);
    return settings;
}

// Creates the registration folder with mode 0700 when it is absent, then writes one entry file.
// The QFile closes when it leaves scope, so the entry is complete before the next listing.
void writeEntry(const QString &name, const QByteArray &content) {
    ::mkdir(QFile::encodeName(VirtualBridgeDirectory::path()).constData(), 0700);
    QFile file(VirtualBridgeDirectory::path() + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

// Asks for the count first, then fills a buffer of that size. The second call may lower the count,
// and mid trims the list to the nodes actually filled.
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

    // Six entries are written beside the simulator's own. Only the long-serial entry and the
    // simulator are expected in the listing. The garbage text, the empty file, the /dev/pts/99999
    // terminal, the relative terminal path and the entry whose pid has ended are all skipped.
    void listsRegisteredBridgesAndSkipsBadEntries() {
        auto simulator = startSimulator();
        writeEntry("garbage", "this is not an entry\n\x01\x02");
        writeEntry("PP000777", "serial=PP000777\ndescription=gone\ntty=/dev/pts/99999\n");
        writeEntry("relative", "serial=PP000778\ntty=pts/1\n");
        writeEntry("empty", "");
        // Left behind by a simulator that crashed: its terminal number may be someone else's now.
        QProcess ended;
        // Starting a short process and waiting for it yields a pid whose process has already
        // ended. The entry still points at the live simulator terminal, so only that pid can make
        // it be skipped.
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
        // The 22-character serial is cut to its first 15 characters, with a terminating zero at
        // index 15. The 100-character description is cut to 63 characters.
        QCOMPARE(QByteArray(nodes[0].serialNumber), QByteArray("PP01234567890123456789").left(15));
        QCOMPARE(nodes[0].serialNumber[15], '\0');
        QCOMPARE(QByteArray(nodes[0].description), QByteArray(63, 'd'));
        QCOMPARE(QByteArray(nodes[1].serialNumber), QByteArray("PP4711"));
        QCOMPARE(QByteArray(nodes[1].description), QByteArray("KX device (simulated)"));
        QCOMPARE(nodes[1].deviceType, 5u);
        QCOMPARE(nodes[1].id, 0x04036001u);

        // A bridge is opened by the (cut) serial its node shows.
        tftdichip chip;
        // The serial as the node shows it, cut to 15 characters, must still open the entry that
        // holds the full serial.
        QVERIFY(chip.openDeviceBySerial(QByteArray(nodes[0].serialNumber)));
        chip.closeDevice();
        // An entry that was not listed cannot be opened either, and the failed open leaves
        // fconnected false.
        QVERIFY(!chip.openDeviceBySerial("PP000777"));
        QVERIFY(!chip.fconnected);
    }

    // Anyone can make a folder under /tmp, or a terminal: only a bridge folder of the user's own
    // with mode 0700 is read or written, and only terminals of the user's own are bridges.
    void foreignFolderOrTerminalIsNotUsed_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("folder of mode 0777") << "folder mode";
        QTest::newRow("folder of another owner") << "folder owner";
        QTest::newRow("terminal of another owner") << "terminal owner";
    }
    void foreignFolderOrTerminalIsNotUsed() {
        QFETCH(QString, change);
        // Only the mode change works without root. The two ownership changes need chown to another
        // user, so they are skipped otherwise.
        if (change != "folder mode" && ::getuid() != 0)
            QSKIP("giving a file to another user needs root");
        auto simulator = startSimulator();
        const QByteArray folder = QFile::encodeName(VirtualBridgeDirectory::path());
        const QByteArray terminal = QFile::encodeName(simulator->ttyPath());
        struct stat info {};
        QCOMPARE(::stat(folder.constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0700)); // made so when absent
        // Before the change, the simulator's bridge is the one listed node.
        QCOMPARE(listedNodes().size(), 1);

        const uid_t nobody = 65534;
        if (change == "folder mode")
            QCOMPARE(::chmod(folder.constData(), 0777), 0);
        else if (change == "folder owner")
            QCOMPARE(::chown(folder.constData(), nobody, gid_t(-1)), 0);
        else
            QCOMPARE(::chown(terminal.constData(), nobody, gid_t(-1)), 0);
        // After any one of the three changes, the simulator's bridge drops out of the listing and
        // cannot be opened by its serial.
        QCOMPARE(listedNodes().size(), 0);
        tftdichip chip;
        QVERIFY(!chip.openDeviceBySerial("PP4711"));
        if (change != "terminal owner") {
            // nor is a bridge offered through such a folder
            QVERIFY(VirtualBridgeDirectory::registerBridge("PP9999", "x", simulator->ttyPath()).isEmpty());
            QVERIFY(!QFile::exists(VirtualBridgeDirectory::path() + "/PP9999"));
        }
        ::chmod(folder.constData(), 0700);
        QCOMPARE(::chown(folder.constData(), ::getuid(), gid_t(-1)), 0);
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
        // The 14 400 rate is only checked to be accepted; the terminal speed is not read back for
        // it.
        QVERIFY(chip.setBaudRate(fBaud14400));

        QVERIFY(chip.setDataCharacteristics(fBits8, fStopBits1, fParityNone));
        QVERIFY(chip.setFlowControl(fFlowNone, 0, 0));
        // The latency timer and the USB parameter calls are only required to report success.
        QVERIFY(chip.setLatencyTimer(2));
        QVERIFY(chip.api().SetUSBParameters(chip.fhandle, 16, 16) == FT_OK);
        line = settingsOf(simulator->ttyPath());
        QCOMPARE(line.c_cflag & CSIZE, tcflag_t(CS8));
        QVERIFY(!(line.c_cflag & (CSTOPB | PARENB | CRTSCTS)));
        // The line is raw, with no canonical line editing and no CR-to-NL input mapping, so a
        // received '\r' is handed out as it came.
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
        // QTRY_VERIFY polls until the five bytes from the simulator show in the receive queue;
        // purging that queue then brings the count to zero.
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
        // Three bytes are already counted and two more are sent. A 10-byte read gathers all 5 and
        // then waits out the 100 ms read timeout for the rest. Hence the check allows at least 90
        // ms, leaving room for timer coarseness, and less than a second.
        QVERIFY(chip.read(buffer, 10, got));
        QCOMPARE(got, 5);
        QCOMPARE(QByteArray(buffer, 5), QByteArray("abcde"));
        QVERIFY(timer.elapsed() >= 90 && timer.elapsed() < 1000);

        QVERIFY(chip.write("I\r", 2, got));
        // A send queue at zero shows that the two written bytes left the local side.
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
        // Even with 5 ms timeouts, the identify reply must arrive whole, and within a second.
        const QByteArray reply = exchange.SendCommand("I\r", 17);
        QCOMPARE(reply, QByteArray("PP KX004711 1.154\r"));
        QVERIFY(timer.elapsed() < 1000);
        const QByteArray list = exchange.SendCommand("L\r", 0);
        // Two default objects at 25 bytes each, plus the closing '*', make 51 bytes.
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
        // Both replies exceed what a terminal holds unread: 25 × 255 + 1 = 6 376 bytes and 9 × 600
        // = 5 400 bytes.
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
        // Builds the expected reply from the records the simulator answers with. The list command
        // gets each object record and a final '*'. Every command gets each object's result
        // records, and the list rows have none.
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

    // Bytes that arrived before the line went away are still counted and handed out.
    void bytesReceivedBeforeAHangUpStayReadable() {
        auto simulator = startSimulator();
        tftdichip chip;
        QVERIFY(chip.openDeviceBySerial("PP4711"));
        QVERIFY(simulator->sendRaw("12345"));
        int32_t count = 0;
        QTRY_VERIFY(chip.getReceiveQueueStatus(count) && count == 5);
        simulator->stop();
        // Once the simulator stops, the status call fails but still reports the 5 bytes received
        // before. The read likewise fails, yet copies those bytes out.
        QVERIFY(!chip.getReceiveQueueStatus(count));
        QCOMPARE(count, 5);
        char buffer[8] = {};
        QVERIFY(!chip.read(buffer, 8, count));
        QCOMPARE(count, 5);
        QCOMPARE(QByteArray(buffer, 5), QByteArray("12345"));
        chip.closeDevice();
    }

    void vanishedTerminalFailsWithoutHanging() {
        auto simulator = startSimulator();
        tftdichip chip;
        QVERIFY(chip.openDeviceBySerial("PP4711"));
        // With 5 s timeouts any real wait would show: all six failing calls together must finish
        // within a second.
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
        // After closing, the serial is no longer present, and the raw API rejects the old handle
        // as invalid.
        QVERIFY(!chip.isPresentBySerial("PP4711"));
        QVERIFY(FT_Read(chip.fhandle, buffer, 4, reinterpret_cast<uint32_t *>(&count)) == FT_INVALID_HANDLE);
    }
};

KX_DEVICE_TEST(TtyBackendTest)
#include "TtyBackendTest.moc"
