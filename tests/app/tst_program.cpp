#include "ProgramFolder.h"

#include <QProcess>
#include <QtTest>
#include <csignal>

// The program itself, as a user starts it: from a folder holding its files.
class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void terminationSignalClosesItLikeTheWindow_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void terminationSignalClosesItLikeTheWindow() {
        QFETCH(int, signal);
        ProgramFolder folder;
        QVERIFY(QFile::copy(KX_PROGRAM_DIR "/KX_Data", folder.path() + "KX_Data"));
        QFile::setPermissions(folder.path() + "KX_Data",
                              QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        QTemporaryDir config;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(folder.path() + "KX_Data", {});
        QVERIFY(program.waitForStarted());
        QTest::qWait(2500); // start-up, database opened
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // the window's shutdown ran: its settings were saved
        QVERIFY(QFile::exists(config.filePath("KorvaKX.cfp")));
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
