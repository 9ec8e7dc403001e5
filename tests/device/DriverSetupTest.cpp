/*
 * Runs the built set-up script once per data row in a child process. Its PATH puts the fake
 * modprobe and udevadm first, and KX_DATA_RULES_DIRS and KX_DATA_SYSFS point into a temporary
 * folder. Each row varies whether the package's rule file exists and what an earlier file of that
 * name in the /etc folder holds. Afterwards the test reads back the rule files and the log the
 * fake udevadm appends its arguments to.
 */
#include "DeviceTestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// The adapter's driver set-up (kx-data-driver-setup, as built beside the program), run as root on
// folders of its own: rule folders standing for /etc/udev/rules.d and the package's
// /usr/lib/udev/rules.d, a sysfs with USB devices, and stand-ins for modprobe and udevadm that
// leave the machine alone.
class DriverSetupTest : public QObject {
    Q_OBJECT

    static void writeFile(const QString &path, const QByteArray &content,
                          QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
        // Folders are made as needed. Permissions are set after closing, so the fake tools become
        // runnable.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        file.setPermissions(permissions);
    }

    // An absent or unreadable file reads as empty, which the checks take to mean not written.
    static QByteArray read(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void setUpWritesOnlyWhatThePackageLacks_data() {
        QTest::addColumn<bool>("packaged");     // the package's rule is installed
        QTest::addColumn<QByteArray>("before"); // 70-kx-data-ftdi.rules in /etc before, if any
        QTest::addColumn<bool>("writesRule");   // 71-kx-data-ftdi-setup.rules written
        QTest::addColumn<bool>("keepsBefore");  // the file in /etc is still there
        // Starts with the header line the set-up writes, so it is recognised as its own and
        // removed. The administrator's text lacks that line and is kept.
        const QByteArray earlierSetup = "# Written by KX_Data: USB serial bridges (FTDI) for the KX device.\n"
                                        "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", MODE=\"0666\"\n";
        const QByteArray administrators = "# our own\nSUBSYSTEM==\"tty\", MODE=\"0600\"\n";
        QTest::newRow("tree installed by hand") << false << QByteArray() << true << false;
        QTest::newRow("package installed") << true << QByteArray() << false << false;
        QTest::newRow("earlier set-up's rule shadowing the package's")
            << true << earlierSetup << false << false;
        QTest::newRow("earlier set-up's rule, no package") << false << earlierSetup << true << false;
        QTest::newRow("administrator's own file of that name") << true << administrators << false << true;
    }

    void setUpWritesOnlyWhatThePackageLacks() {
        if (::getuid() != 0)
            QSKIP("the set-up runs as root (a user's run asks for the password through pkexec)");
        QFETCH(bool, packaged);
        QFETCH(QByteArray, before);
        QFETCH(bool, writesRule);
        QFETCH(bool, keepsBefore);
        QTemporaryDir dir;
        const QString etc = dir.filePath("etc-rules");
        const QString lib = dir.filePath("lib-rules");
        QVERIFY(QDir().mkpath(etc) && QDir().mkpath(lib));
        const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        writeFile(dir.filePath("bin/modprobe"), "#!/bin/sh\nexit 0\n", executable);
        writeFile(dir.filePath("bin/udevadm"),
                  "#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/udevadm.log\"\n", executable);
        if (packaged)
            writeFile(lib + "/70-kx-data-ftdi.rules", "# the package's\n");
        if (!before.isEmpty())
            writeFile(etc + "/70-kx-data-ftdi.rules", before);
        // Plugged in: the two supported chips, an FTDI chip of another kind, a mouse.
        const QString usb = dir.filePath("sys/bus/usb/devices/");
        const QList<QPair<QByteArray, QByteArray>> devices = {
            {"0403", "6001"}, {"0403", "6010"}, {"0403", "6015"}, {"046d", "c52b"}};
        // Devices go to 1-1 through 1-4 in list order, so 1-1 and 1-2 are the two supported chips
        // that the trigger checks expect.
        for (int i = 0; i < devices.size(); ++i) {
            writeFile(usb + QStringLiteral("1-%1/idVendor").arg(i + 1), devices[i].first + "\n");
            writeFile(usb + QStringLiteral("1-%1/idProduct").arg(i + 1), devices[i].second + "\n");
        }

        QProcess setup;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", dir.filePath("bin") + ":" + env.value("PATH"));
        // Space-separated list: the /etc folder first, then the package's folder.
        env.insert("KX_DATA_RULES_DIRS", etc + " " + lib);
        env.insert("KX_DATA_SYSFS", dir.filePath("sys"));
        setup.setProcessEnvironment(env);
        setup.start(KX_PROGRAM_DIR "/kx-data-driver-setup", {});
        QVERIFY(setup.waitForFinished(30000));
        QVERIFY2(setup.exitStatus() == QProcess::NormalExit && setup.exitCode() == 0,
                 setup.readAllStandardError().constData());

        const QByteArray written = read(etc + "/71-kx-data-ftdi-setup.rules");
        // A rule is written exactly in the rows where writesRule is set.
        QCOMPARE(!written.isEmpty(), writesRule);
        if (writesRule) {
            for (const char *product : {"6001", "6010"})
                QVERIFY2(written.contains(QByteArray("SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", "
                                                     "ATTRS{idProduct}==\"") +
                                          product + "\", GROUP=\"dialout\", MODE=\"0660\", TAG+=\"uaccess\""),
                         written.constData());
            // Written rules use the dialout group with mode 0660, never the world-writable mode of
            // the earlier set-up's rule.
            QVERIFY(!written.contains("0666"));
        }
        // Never a file under the package's name, which would stand in for the package's rule.
        QCOMPARE(QFile::exists(etc + "/70-kx-data-ftdi.rules"), keepsBefore);
        if (keepsBefore)
            QCOMPARE(read(etc + "/70-kx-data-ftdi.rules"), before);
        // The package's file is never touched: it is present exactly when packaged.
        QCOMPARE(read(lib + "/70-kx-data-ftdi.rules").isEmpty(), !packaged);

        // udev looks again at the supported adapters plugged in, and at nothing else.
        const QList<QByteArray> calls = read(dir.filePath("bin/udevadm.log")).trimmed().split('\n');
        // One reload plus one trigger per supported device; 1-3 and 1-4 are not triggered.
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0], QByteArray("control --reload-rules"));
        // Each trigger names the canonical path of the device folder, so a symlinked temporary
        // path still compares equal.
        for (int i = 1; i <= 2; ++i)
            QCOMPARE(calls[i], "trigger --action=add --subsystem-match=tty --parent-match=" +
                                   QFile::encodeName(
                                       QFileInfo(usb + QStringLiteral("1-%1").arg(i)).canonicalFilePath()));
    }
};

KX_DEVICE_TEST(DriverSetupTest)
#include "DriverSetupTest.moc"
