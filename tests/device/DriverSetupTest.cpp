#include "DeviceTestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// The bridge driver set-up started when the bridges cannot be listed (a shell script on Linux).
class DriverSetupTest : public QObject {
    Q_OBJECT

    static void writeExecutable(const QString &path, const QByteArray &content) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private slots:
    // Adapters go to the dialout group and the user at the machine, never to every user; a rule
    // left by an earlier set-up that opened them to everyone is replaced.
    void ruleGivesAdaptersToDialoutAndTheSeatUser() {
        if (::getuid() != 0)
            QSKIP("the set-up runs as root");
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("bin")));
        // Stand-ins for the module loader and udev, so the machine itself is left alone.
        writeExecutable(dir.filePath("bin/modprobe"), "#!/bin/sh\nexit 0\n");
        writeExecutable(dir.filePath("bin/udevadm"), "#!/bin/sh\nexit 0\n");
        const QString ruleFile = dir.filePath("70-kx-data-ftdi.rules");
        QFile old(ruleFile);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", MODE=\"0666\"\n");
        old.close();

        QProcess setup;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", dir.filePath("bin") + ":" + env.value("PATH"));
        env.insert("KX_DATA_UDEV_RULE_FILE", ruleFile);
        setup.setProcessEnvironment(env);
        setup.start("/bin/sh", {KX_SOURCE_DIR "/resources/program/CDM21228_Setup.exe"});
        QVERIFY(setup.waitForFinished(30000));
        QCOMPARE(setup.exitCode(), 0);

        QFile rule(ruleFile);
        QVERIFY(rule.open(QIODevice::ReadOnly));
        const QByteArray text = rule.readAll();
        QVERIFY2(text.contains("SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", GROUP=\"dialout\", "
                               "MODE=\"0660\", TAG+=\"uaccess\""),
                 text.constData());
        QVERIFY(!text.contains("0666"));
    }
};

KX_DEVICE_TEST(DriverSetupTest)
#include "DriverSetupTest.moc"
