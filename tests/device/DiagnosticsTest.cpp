/*
 * Checks how the program explains a failed device search. ConnectionDiagnostics is fed a
 * table-driven FakeSystem for each decision. LinuxSystemProbe is pointed at a sysfs, /proc and
 * /dev tree built in a temporary folder. Real pseudo-terminals, processes and a silent simulator
 * cover the cases this machine can produce. The diagnosis is also run inside DeviceImport, which
 * must show the problem only after its window has gone, and not at all when the device answers.
 * DriverSetup is checked for the command it builds with and without root, and for the exit code it
 * reports from a real run.
 */
#include "Clock.h"
#include "CommandExchange.h"
#include "ConnectionDiagnostics.h"
#include "DeviceDiscovery.h"
#include "DeviceImport.h"
#include "DeviceLinkState.h"
#include "DeviceTestMain.h"
#include "DriverSetup.h"
#include "FTDIchip.h"
#include "LinuxSystemProbe.h"
#include "MemoryStore.h"
#include "RecordingView.h"
#include "SimulatorFixture.h"
#include "VirtualBridgeDirectory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

// Lets Problem be stored in a QVariant, which QTest needs to use it as a data column and to QFETCH
// it.
Q_DECLARE_METATYPE(ConnectionDiagnosis::Problem)

namespace {

using Problem = ConnectionDiagnosis::Problem;
using Process = SystemProbe::Process;

// The system as a table: what each call answers.
class FakeSystem : public SystemProbe {
public:
    // Each field answers one probe call directly. An empty member means the system shows nothing
    // of that kind.
    QList<UsbAdapter> adapters;
    QList<VirtualBridge> bridges;
    QHash<QString, int> openErrors; // 0 when absent
    // Keyed by terminal path; a terminal with no entry has no holder that can be seen.
    QHash<QString, QList<Process>> holders;
    // All processes on the machine, filtered by name in processesNamed.
    QList<Process> running;

    QList<UsbAdapter> ftdiAdapters() const override { return adapters; }
    QList<VirtualBridge> virtualBridges() const override { return bridges; }
    int openError(const QString &tty) const override { return openErrors.value(tty); }
    // Reported for every terminal, whatever the path; rows expecting NoPermission compare against
    // this value.
    QString group = QStringLiteral("dialout");
    QString groupWithAccess(const QString &) const override { return group; }
    QList<Process> holdersOf(const QString &tty) const override { return holders.value(tty); }
    // Keeps the order of running, so matches come back in the order the table lists them.
    QList<Process> processesNamed(const QStringList &names) const override {
        QList<Process> found;
        for (const Process &p : running)
            if (names.contains(p.name))
                found << p;
        return found;
    }
    // Fixed answers that the NoPermission check compares against; isRoot reports an ordinary user.
    QString userName() const override { return QStringLiteral("anna"); }
    bool isRoot() const override { return false; }
};

// Every adapter sits at bus position 1-1.4. An empty ttys list is how rows model an adapter with
// no terminal bound. The DriverNotLoaded check expects the product string followed by this bus
// name in parentheses.
SystemProbe::UsbAdapter adapter(const char *serial, QStringList ttys) {
    return {QStringLiteral("1-1.4"), serial, "FT232R USB UART", std::move(ttys)};
}

// Creates the parent folders first, so paths several levels deep can be written in one call. A
// failed QVERIFY records the failure and returns from this helper only.
void writeFile(const QString &path, const QByteArray &content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Real time for the exchanges; the two-second status stays are skipped.
class StaySkippingClock : public Clock {
public:
    // Exchanges with a real simulator need real time to pass.
    QDateTime now() const override { return systemClock().now(); }
    // Only sleeps of 2000 ms or more are dropped: a 100 ms wait still sleeps, while a 2000 ms stay
    // returns at once.
    void sleep(int milliseconds) override {
        if (milliseconds < 2000)
            systemClock().sleep(milliseconds);
    }
};

// A pseudo-terminal in raw use, kept open on the master side for the test's lifetime.
struct Pty {
    // Stays -1 when posix_openpt fails; the destructor then closes nothing.
    int master = -1;
    QString slave;
    // slave stays empty unless open, grant and unlock all succeed; the tests check for that before
    // using it.
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(::ptsname(master));
    }
    ~Pty() {
        if (master >= 0)
            ::close(master);
    }
};

} // namespace

// Why the device was not found: every case decided from a table of what the system shows, the
// real reading of sysfs and /proc from a prepared tree, and the cases that can be made real here.
class DiagnosticsTest : public QObject {
    Q_OBJECT

private slots:
    // Only the expected outcome is listed per row. The system each row describes is built in the
    // test function by matching the row name, so the names here and there must stay identical.
    void decidesFromWhatTheSystemShows_data() {
        QTest::addColumn<QByteArray>("triedSerial");
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<bool>("holdersSeen");
        // Each row changes the system below in its own way.
        QTest::newRow("nothing on the bus")
            << QByteArray() << Problem::NoUsbDevice << "" << QStringList() << true;
        QTest::newRow("adapter without driver")
            << QByteArray() << Problem::DriverNotLoaded << "" << QStringList() << true;
        QTest::newRow("port of a group the user is not in")
            << QByteArray("PP1") << Problem::NoPermission << "/dev/ttyUSB0" << QStringList() << true;
        QTest::newRow("port held by a program that can be seen")
            << QByteArray("PP1") << Problem::PortBusy << "/dev/ttyUSB0" << QStringList{"brltty"} << true;
        // EBUSY with no holder recorded. The expected holder is the process of that name in the
        // shared running list, and holdersSeen is false.
        QTest::newRow("port refused as busy, holder unseen")
            << QByteArray("PP1") << Problem::PortBusy << "/dev/ttyUSB0" << QStringList{"ModemManager"}
            << false;
        QTest::newRow("port opens, device silent")
            << QByteArray("PP1") << Problem::NoAnswer << "/dev/ttyUSB0" << QStringList() << true;
        // No serial was tried and the only adapter's serial lacks the PP prefix, yet its port
        // opening still gives NoAnswer on that port.
        QTest::newRow("no KX serial, the adapter opens")
            << QByteArray() << Problem::NoAnswer << "/dev/ttyUSB0" << QStringList() << true;
        // The terminal's only holder has the bridge's own pid (3100), so it does not count as
        // busy: NoAnswer, not PortBusy.
        QTest::newRow("simulator keeps its own terminal open")
            << QByteArray("PP77") << Problem::NoAnswer << "/dev/pts/7" << QStringList() << true;
        // The first adapter is busy (EBUSY) and the second refuses access (EACCES). The tried
        // serial PP2 makes the second one's NoPermission on ttyUSB1 the answer.
        QTest::newRow("tried bridge before the others")
            << QByteArray("PP2") << Problem::NoPermission << "/dev/ttyUSB1" << QStringList() << true;
        // ENOENT on PP1's only terminal; the other adapter, which has no terminal, then decides
        // DriverNotLoaded.
        QTest::newRow("terminal gone, other adapter without driver")
            << QByteArray() << Problem::DriverNotLoaded << "" << QStringList() << true;
    }
    void decidesFromWhatTheSystemShows() {
        QFETCH(QByteArray, triedSerial);
        QFETCH(Problem, problem);
        QFETCH(QString, port);
        QFETCH(QStringList, holders);
        QFETCH(bool, holdersSeen);
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        FakeSystem system;
        // Shared by every row, so processesNamed has something to return when a holder is unseen;
        // no row expects bash among the holders.
        system.running = {{12, "bash"}, {440, "ModemManager"}};
        // A row name matching no branch, such as the first row, leaves the system empty.
        if (row == "adapter without driver") {
            system.adapters = {adapter("PP1", {})};
        } else if (row == "port of a group the user is not in") {
            system.adapters = {adapter("PP1", {"/dev/ttyUSB0"})};
            system.openErrors["/dev/ttyUSB0"] = EACCES;
        } else if (row == "port held by a program that can be seen") {
            system.adapters = {adapter("PP1", {"/dev/ttyUSB0"})};
            system.holders["/dev/ttyUSB0"] = {{901, "brltty"}};
        } else if (row == "port refused as busy, holder unseen") {
            system.adapters = {adapter("PP1", {"/dev/ttyUSB0"})};
            system.openErrors["/dev/ttyUSB0"] = EBUSY;
        } else if (row == "port opens, device silent") {
            system.adapters = {adapter("PP1", {"/dev/ttyUSB0"})};
        } else if (row == "no KX serial, the adapter opens") {
            system.adapters = {adapter("A50285BI", {"/dev/ttyUSB0"})};
        } else if (row == "simulator keeps its own terminal open") {
            system.bridges = {{"PP77", "/dev/pts/7", 3100}};
            system.holders["/dev/pts/7"] = {{3100, "kxsim"}};
        } else if (row == "tried bridge before the others") {
            system.adapters = {adapter("PP1", {"/dev/ttyUSB0"}), adapter("PP2", {"/dev/ttyUSB1"})};
            system.openErrors["/dev/ttyUSB0"] = EBUSY;
            system.openErrors["/dev/ttyUSB1"] = EACCES;
        } else if (row == "terminal gone, other adapter without driver") {
            system.adapters = {adapter("PP1", {"/dev/ttyUSB0"}), adapter("PP2", {})};
            system.openErrors["/dev/ttyUSB0"] = ENOENT;
        }

        // An empty triedSerial means no particular serial was tried.
        const ConnectionDiagnosis d = ConnectionDiagnostics(system).diagnose(triedSerial);
        QCOMPARE(d.problem, problem);
        QCOMPARE(d.port, port);
        // Holders are compared by name only; pids are not checked in this test.
        QStringList names;
        for (const Process &p : d.holders)
            names << p.name;
        QCOMPARE(names, holders);
        QCOMPARE(d.holdersSeen, holdersSeen);
        // Checked only for rows expecting NoPermission; the values come from FakeSystem's fixed
        // answers.
        if (problem == Problem::NoPermission) {
            QCOMPARE(d.userName, QString("anna"));
            QCOMPARE(d.portGroup, QString("dialout"));
        }
        if (problem == Problem::DriverNotLoaded)
            QCOMPARE(d.adapter, QString("FT232R USB UART (USB 1-1.4)"));
    }

    // sysfs and /proc as the kernel lays them out, in a prepared tree.
    void readsTheBusAndTheProcessTable() {
        // The tree holds four devices: 1-1 with a serial, a product and a terminal below its
        // interface; 1-2 with an interface but no terminal; 2-1 of another vendor; and 3-1 whose
        // terminal sits directly under tty/.
        QTemporaryDir root;
        const QString usb = root.filePath("sys/bus/usb/devices/");
        writeFile(usb + "1-1/idVendor", "0403\n");
        writeFile(usb + "1-1/serial", "PP000123\n");
        writeFile(usb + "1-1/product", "FT232R USB UART\n");
        QVERIFY(QDir().mkpath(usb + "1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0"));
        // This entry has no idVendor file, so it must not count as an adapter; the size check of
        // three covers that.
        QVERIFY(QDir().mkpath(usb + "1-1:1.0/ttyUSB0")); // the interface is listed beside its device
        writeFile(usb + "1-2/idVendor", "0403\n");
        QVERIFY(QDir().mkpath(usb + "1-2/1-2:1.0"));
        writeFile(usb + "2-1/idVendor", "046d\n"); // not an FTDI device
        QVERIFY(QDir().mkpath(usb + "2-1/2-1:1.0/tty/ttyACM0"));
        writeFile(usb + "3-1/idVendor", "0403\n");
        QVERIFY(QDir().mkpath(usb + "3-1/3-1:1.0/tty/ttyACM3"));

        const QString dev = root.filePath("dev");
        // Process 440's fd 7 links to this path.
        writeFile(dev + "/ttyUSB0", "");
        const QString proc = root.filePath("proc/");
        writeFile(proc + "440/comm", "ModemManager\n");
        QVERIFY(QDir().mkpath(proc + "440/fd"));
        // fd 0 points elsewhere and fd 7 at the terminal; only the matching link makes 440 a
        // holder.
        QVERIFY(QFile::link("/dev/null", proc + "440/fd/0"));
        QVERIFY(QFile::link(dev + "/ttyUSB0", proc + "440/fd/7"));
        writeFile(proc + "12/comm", "bash\n");
        QVERIFY(QDir().mkpath(proc + "12/fd"));
        // A link whose target is not a path, as /proc shows sockets; bash must not turn up as a
        // holder.
        QVERIFY(::symlink("socket:[4242]", QFile::encodeName(proc + "12/fd/3").constData()) == 0);
        // A non-numeric entry under proc, which the process scan has to pass over.
        QVERIFY(QDir().mkpath(proc + "sys"));

        // Roots for sysfs, /proc and /dev, in that order, all inside the temporary tree.
        const LinuxSystemProbe probe({root.filePath("sys"), root.filePath("proc"), dev});
        const QList<SystemProbe::UsbAdapter> adapters = probe.ftdiAdapters();
        // Three adapters: 1-1, 1-2 and 3-1. Device 2-1 is left out by its vendor, and the bare
        // interface entry is left out too.
        QCOMPARE(adapters.size(), 3);
        QCOMPARE(adapters[0].busName, QString("1-1"));
        QCOMPARE(adapters[0].serial, QByteArray("PP000123"));
        QCOMPARE(adapters[0].product, QByteArray("FT232R USB UART"));
        QCOMPARE(adapters[0].ttys, QStringList{dev + "/ttyUSB0"});
        QVERIFY(adapters[1].ttys.isEmpty());
        // ttyACM3 is reported under the given dev root, even though no file was made there.
        QCOMPARE(adapters[2].ttys, QStringList{dev + "/ttyACM3"});

        QCOMPARE(probe.holdersOf(dev + "/ttyUSB0"), (QList<Process>{{440, "ModemManager"}}));
        QVERIFY(probe.holdersOf(dev + "/ttyUSB1").isEmpty());
        QCOMPARE(probe.processesNamed({"ModemManager", "brltty"}), (QList<Process>{{440, "ModemManager"}}));
    }

    // A terminal of another owner, opened by an ordinary user: the diagnosis run as "nobody".
    void terminalOfAnotherOwnerForAnOrdinaryUser() {
        Pty pty;
        QVERIFY(!pty.slave.isEmpty());
        // Open to its group, as the kernel's serial ports are to dialout.
        const QByteArray slave = QFile::encodeName(pty.slave);
        // 0660 gives read and write to owner and group only, so a user outside both is refused.
        QVERIFY(::chmod(slave.constData(), 0660) == 0);
        // Only root can hand the terminal to the dialout group; an ordinary user takes the other
        // branch below.
        if (::geteuid() == 0) {
            const group *dialout = ::getgrnam("dialout");
            QVERIFY(dialout);
            QVERIFY(::chown(slave.constData(), uid_t(-1), dialout->gr_gid) == 0);
        }
        QProcess probe;
        if (::geteuid() == 0) {
            // The helper runs with uid and gid 65534 and no extra groups, so it is neither the
            // terminal's owner nor in its group.
            probe.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                    KX_DIAGNOSE_PROGRAM, pty.slave});
        } else {
            // Already an ordinary user: a terminal this user does not own.
            const QString foreign = "/dev/tty1";
            // Skipped when this user owns /dev/tty1 or can already open it, since then no refusal
            // can happen.
            if (QFileInfo(foreign).ownerId() == ::getuid() || ::access("/dev/tty1", R_OK | W_OK) == 0)
                QSKIP("no terminal of another owner to try");
            // From here pty.slave names the foreign terminal, so the group lookup and the expected
            // output use it.
            pty.slave = foreign;
            probe.start(KX_DIAGNOSE_PROGRAM, {foreign});
        }
        QVERIFY(probe.waitForFinished(20000));
        const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
        QCOMPARE(probe.exitCode(), 0);
        // The expected group is read from the live system afterwards; only the root run pins it to
        // dialout.
        const QString group = LinuxSystemProbe().groupWithAccess(pty.slave);
        if (::geteuid() == 0)
            QCOMPARE(group, QString("dialout"));
        const QString user = ::geteuid() == 0 ? "nobody" : LinuxSystemProbe().userName();
        // The helper prints problem, port, user and group on one line; exit code 0 only means it
        // ran.
        QCOMPARE(out, QString("NoPermission %1 user=%2 group=%3").arg(pty.slave, user, group));
    }

    // A terminal that another process holds open: that process is named.
    void terminalHeldByAnotherProcess() {
        Pty pty;
        QVERIFY(!pty.slave.isEmpty());
        // Registering the pty under serial PP6161 makes it a virtual bridge that the diagnosis
        // finds by that serial.
        const QString entry = VirtualBridgeDirectory::registerBridge("PP6161", "held", pty.slave);
        QVERIFY(!entry.isEmpty());
        QProcess holder;
        // sleep gets the slave as its stdin, so it holds the terminal open for as long as it runs.
        holder.setStandardInputFile(pty.slave);
        holder.start("sleep", {"60"});
        QVERIFY(holder.waitForStarted());

        // Diagnosed while the holder runs. It is killed and the bridge unregistered before any
        // QCOMPARE, so a failing check leaves nothing behind.
        const ConnectionDiagnosis d = ConnectionDiagnostics(LinuxSystemProbe()).diagnose("PP6161");
        const qint64 holderPid = holder.processId();
        holder.kill();
        holder.waitForFinished();
        VirtualBridgeDirectory::unregisterBridge(entry);
        QCOMPARE(d.problem, Problem::PortBusy);
        QCOMPARE(d.port, pty.slave);
        QVERIFY(d.holdersSeen);
        // Both the pid and the name must match the spawned sleep.
        QCOMPARE(d.holders, (QList<Process>{{holderPid, "sleep"}}));
    }

    // A device that stays silent: the import ends with the port named, after its window has gone.
    void silentDeviceIsNamedByItsPort() {
        SimOptions options;
        options.fault = SimFault::Silent;
        auto simulator = startSimulator(options);
        LinuxSystemProbe system;
        const ConnectionDiagnostics diagnostics(system);
        tftdichip chip;
        DeviceLinkState state;
        RecordingView view;
        StaySkippingClock clock;
        MemoryStore store;
        DeviceDiscovery discovery(chip, state, view, clock, QDir::temp().filePath("no-installer-here"));
        CommandExchange exchange(chip, clock);
        DeviceImport import(chip, state, discovery, exchange, store, view, clock);
        import.setDiagnostics(&diagnostics);
        // run() returns true even for a silent device; the outcome is read from the view.
        QVERIFY(import.run());
        QVERIFY(view.connectionProblem.has_value());
        QCOMPARE(view.connectionProblem->problem, Problem::NoAnswer);
        QCOMPARE(view.connectionProblem->port, simulator->ttyPath());
        QVERIFY(!view.windowVisibleWhenProblemShown);
        // A failed import leaves the chip closed.
        QVERIFY(!chip.fconnected);

        // A device that answers is not diagnosed at all.
        simulator.reset();
        SimOptions answering;
        answering.serial = "PP4712";
        simulator = startSimulator(answering);
        // Cleared so that only the second run's outcome is checked.
        view.connectionProblem.reset();
        QVERIFY(import.run());
        QVERIFY(!view.connectionProblem.has_value());
        // The answering run leaves the chip connected, so it is closed here.
        chip.closeDevice();
    }

    // No bridge at all: the import asks the system why, once, and shows it after its window.
    void importWithoutBridgeAsksWhy() {
        // One adapter with no terminal and no bridges: the search finds nothing and the diagnosis
        // gives DriverNotLoaded.
        FakeSystem system;
        system.adapters = {adapter("PP1", {})};
        const ConnectionDiagnostics diagnostics(system);
        tftdichip chip;
        DeviceLinkState state;
        RecordingView view;
        StaySkippingClock clock;
        MemoryStore store;
        DeviceDiscovery discovery(chip, state, view, clock, QDir::temp().filePath("no-installer-here"));
        CommandExchange exchange(chip, clock);
        DeviceImport import(chip, state, discovery, exchange, store, view, clock);
        import.setDiagnostics(&diagnostics);
        QVERIFY(import.run());
        QVERIFY(view.connectionProblem.has_value());
        QCOMPARE(view.connectionProblem->problem, Problem::DriverNotLoaded);
        QVERIFY(!view.windowVisibleWhenProblemShown);
        // After the import, only the no-device label remains visible.
        QCOMPARE(view.visibleLabels(), QStringList{"LabNodevice"});
    }

    void driverSetupGoesThroughPkexecForAUser() {
        // pkexec runs the set-up itself, so that its own polkit action (matched by the path)
        // says what the password is for; never a shell with the set-up as its argument.
        const DriverSetup::Command user =
            DriverSetup::command("/usr/lib/kx-data/kx-data-driver-setup", false);
        // Without root, pkexec gets the script's path as its only argument; as root, the script is
        // the program, with no arguments.
        QCOMPARE(user.program, QString("pkexec"));
        QCOMPARE(user.arguments, QStringList{"/usr/lib/kx-data/kx-data-driver-setup"});
        const DriverSetup::Command root = DriverSetup::command("/usr/lib/kx-data/kx-data-driver-setup", true);
        QCOMPARE(root.program, QString("/usr/lib/kx-data/kx-data-driver-setup"));
        QCOMPARE(root.arguments, QStringList{});

        // A stand-in installer run for real reports its exit code.
        QTemporaryDir folder;
        const QString script = folder.filePath("kx-data-driver-setup");
        // The script writes a file named ran beside itself and exits 3, so both the run and the
        // reported code can be seen.
        writeFile(script, "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran\"\nexit 3\n");
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Built with the same true flag that gave the direct command above.
        DriverSetup setup(script, true);
        QSignalSpy finished(&setup, &DriverSetup::finished);
        QVERIFY(setup.start());
        QVERIFY(finished.wait(10000));
        // The finished signal's first argument carries the script's exit code, 3.
        QCOMPARE(finished.first().first().toInt(), 3);
        QVERIFY(QFile::exists(folder.filePath("ran")));
    }
};

KX_DEVICE_TEST(DiagnosticsTest)
#include "DiagnosticsTest.moc"
