/*
 * Runs the built kxsim program as a child process and checks it from outside. The first test
 * starts it with a serial and expects exactly one bridge entry named after that serial. It then
 * stops the program with SIGTERM or SIGINT and expects a clean exit with code 0 and the entry
 * gone. The second test gives refused arguments and expects exit code 2, the error text on
 * standard error and no entry left. The last test only checks words in the help text.
 */
#include "DeviceTestMain.h"
#include "VirtualBridgeDirectory.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>
#include <csignal>

// The kxsim program as a user runs it: it offers its bridge while it runs and takes it back on
// the way out.
class KxsimProgramTest : public QObject {
    Q_OBJECT

private:
    const QString program = QStringLiteral(KX_PROGRAM_DIR "/kxsim");

private slots:
    void registrationLastsWhileItRuns_data() {
        QTest::addColumn<int>("stopSignal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void registrationLastsWhileItRuns() {
        QFETCH(int, stopSignal);
        QProcess kxsim;
        kxsim.start(program, {"--serial", "PP5150", "--objects", "3"});
        // The first output is taken as the sign that registration is done, and the entry checks
        // below rely on it.
        QVERIFY(kxsim.waitForReadyRead(5000));
        const QString line = QString::fromLocal8Bit(kxsim.readAllStandardOutput());
        QVERIFY2(line.contains("device PP5150 on /dev/pts/"), qPrintable(line));
        const QString entry = VirtualBridgeDirectory::path() + "/PP5150";
        QVERIFY(QFile::exists(entry));
        // The count must be exactly one, so the directory has to be empty when the test starts.
        QCOMPARE(VirtualBridgeDirectory::entries().size(), 1);

        ::kill(pid_t(kxsim.processId()), stopSignal);
        QVERIFY(kxsim.waitForFinished(5000));
        QCOMPARE(kxsim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kxsim.exitCode(), 0);
        QVERIFY(!QFile::exists(entry));
    }

    void refusesBadInput_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("serial without PP") << QStringList{"--serial", "XX123"} << "must begin with \"PP\"";
        QTest::newRow("unknown fault") << QStringList{"--fault", "smoke"} << "unknown fault \"smoke\"";
        QTest::newRow("bad data line") << QStringList{"--data", "BADFILE"} << "BADFILE:2: expected: result";
    }
    void refusesBadInput() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryFile data;
        QVERIFY(data.open());
        data.write("object 1 Bella\nresult 1 2020-13-01 10:00:00 5\n");
        data.flush();
        // The temporary file's name is known only now, so the placeholder is swapped into both the
        // arguments and the message. Rows without the placeholder stay unchanged.
        arguments.replaceInStrings("BADFILE", data.fileName());
        message.replace("BADFILE", data.fileName());
        QProcess kxsim;
        kxsim.start(program, arguments);
        QVERIFY(kxsim.waitForFinished(5000));
        QCOMPARE(kxsim.exitCode(), 2);
        const QString error = QString::fromLocal8Bit(kxsim.readAllStandardError());
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(VirtualBridgeDirectory::entries().isEmpty());
    }

    void helpDocumentsFaultsAndDataFile() {
        QProcess kxsim;
        kxsim.start(program, {"--help"});
        QVERIFY(kxsim.waitForFinished(5000));
        const QString help = QString::fromLocal8Bit(kxsim.readAllStandardOutput());
        for (const char *word :
             {"--fault", "disconnect", "list-trailing", "--data", "object <index", "--kind"})
            QVERIFY2(help.contains(QLatin1String(word)), word);
    }
};

KX_DEVICE_TEST(KxsimProgramTest)
#include "KxsimProgramTest.moc"
