/*
 * Runs the built KX_Data binary as a separate process, in the way a user would start it. One table
 * of command lines (help, version, unknown options, stray arguments) checks the exit code, the
 * output streams and the message text with every display variable removed. Another test copies the
 * binary into a prepared folder, starts it offscreen, sends SIGTERM or SIGINT, and expects a
 * normal exit with the settings file written.
 */
#include "ProgramFolder.h"
#include "ProgramInfo.h"

#include <QProcess>
#include <QtTest>
#include <csignal>

// The program itself, as a user starts it: from a folder holding its files.
class TestProgram : public QObject {
    Q_OBJECT

private slots:
    // The command line is answered without any display: no X server, no Wayland, no platform
    // named. An answer that needed one would abort instead.
    void commandLineIsAnsweredWithoutADisplay_data() {
        // Exit 0 rows expect text on standard output only; exit 2 rows expect one line on standard
        // error only; out and err are fragments that must appear.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--database <file>"
                              << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "KX_Data " KX_VERSION "\n"
                                 << "";
        // Qt's own options are accepted alongside the program's, and -v answers with the version.
        QTest::newRow("version beside Qt's options")
            << QStringList{"-platform", "xcb", "-style=fusion", "-v"} << 0 << "KX_Data " KX_VERSION "\n"
            << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << "KX_Data: unknown option '--bogus' (try 'KX_Data --help')\n";
        QTest::newRow("unknown beside Qt's options") << QStringList{"-platform", "xcb", "-bogus"} << 2 << ""
                                                     << "unknown option '-bogus'";
        QTest::newRow("stray argument") << QStringList{"herd.fb"} << 2 << ""
                                        << "'herd.fb'";
    }

    void commandLineIsAnsweredWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these removed, Qt has no display or platform to pick up.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        program.setProcessEnvironment(env);
        program.start(KX_PROGRAM_DIR "/KX_Data", arguments);
        QVERIFY(program.waitForFinished(60000));
        const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == exitCode, qPrintable(errors));
        QVERIFY2(printed.contains(out), qPrintable(printed));
        QVERIFY2(errors.contains(err), qPrintable(errors));
        // Exactly one stream carries text: standard output on success, standard error on failure.
        QCOMPARE(printed.isEmpty(), exitCode != 0);
        QCOMPARE(errors.isEmpty(), exitCode == 0);
        if (exitCode != 0)
            QCOMPARE(errors.count('\n'), 1);
    }

    void terminationSignalClosesItLikeTheWindow_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void terminationSignalClosesItLikeTheWindow() {
        QFETCH(int, signal);
        ProgramFolder folder;
        // The copy runs from the prepared folder, so it finds the files placed there.
        QVERIFY(QFile::copy(KX_PROGRAM_DIR "/KX_Data", folder.path() + "KX_Data"));
        QFile::setPermissions(folder.path() + "KX_Data",
                              QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        QTemporaryDir config;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Settings go to a temporary folder, where KorvaKX.cfp is then looked for.
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(folder.path() + "KX_Data", {});
        QVERIFY(program.waitForStarted());
        QTest::qWait(2500); // start-up, database opened
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(10000));
        // NormalExit shows that the program handled the signal instead of being killed by it.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // the window's shutdown ran: its settings were saved
        QVERIFY(QFile::exists(config.filePath("KorvaKX.cfp")));
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
