// The Debian package as a user gets it: unpacked with dpkg -x into a scratch root (so it runs
// away from /usr, as any moved tree would), started with a fresh home folder, checked for the
// files a desktop looks for, and shown on a real X display (xvfb-run, xcb) where screenshots
// taken by another process are read back with OCR. The screenshots are kept in
// build/screenshots/ for the program's metadata.
#include "Database.h"
#include "DatabaseFromSchema.h"
#include "LanguageEngine.h"
#include "MeasurementReport.h"
#include "ProgramInfo.h"
#include "ProgramPlaces.h"
#include "SimData.h"
#include "StoreProcedures.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>
#include <csignal>

namespace {

const QString appId = QStringLiteral(KX_APP_ID);

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 120000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    if (!p.waitForStarted() || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = program + QStringLiteral(": did not run to its end");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT

    QString deb_;
    QTemporaryDir root_;
    QTemporaryDir home_;

    QString usr(const QString &relative) const { return root_.filePath(QStringLiteral("usr/") + relative); }
    QString program() const { return usr(QStringLiteral("bin/KX_Data")); }
    QString dataFolder() const { return home_.filePath(QStringLiteral(".local/share")); }
    QString database() const { return dataFolder() + QStringLiteral("/kx-data/KRVbase.fb"); }

    // A user's session with a fresh home folder and no data or config folders set.
    QProcessEnvironment userSession() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home_.path());
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        return env;
    }

private slots:
    void initTestCase() {
        const QStringList debs = QDir(KX_PACKAGE_DIR).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        deb_ = QDir(KX_PACKAGE_DIR).filePath(debs.first());
        QVERIFY(root_.isValid() && home_.isValid());
        const Run unpack = run(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb_, root_.path()});
        QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));
    }

    void packageDependsOnWhatItLoads_data() {
        QTest::addColumn<QString>("package");
        // Linked libraries (found by dpkg-shlibdeps) and what is loaded at run time.
        for (const char *name : {"libqt6widgets6", "libqt6charts6", "libqt6serialport6",
                                 "libqt6printsupport6", "zlib1g", "libqt6sql6-ibase", "libfbclient2",
                                 "firebird3.0-server-core", "firebird3.0-utils", "qt6-qpa-plugins"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void packageDependsOnWhatItLoads() {
        QFETCH(QString, package);
        const Run depends =
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, QStringLiteral("Depends")});
        QCOMPARE(depends.exitCode, 0);
        QStringList names;
        for (const QString &alternatives : depends.out.split(','))
            names << alternatives.trimmed().section(' ', 0, 0);
        QVERIFY2(names.contains(package), qPrintable(depends.out));
    }

    void filesLieWhereTheyAreLookedFor_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        const auto row = [](const QString &path, bool executable = false) {
            QTest::newRow(qPrintable(path)) << path << executable;
        };
        row("bin/KX_Data", true);
        row("bin/kxsim", true);
        for (const char *language : {"1-polski", "2-deutsch", "3-francais", "4-espanol", "5-russkij"})
            row(QStringLiteral("share/kx-data/%1.lng").arg(language));
        for (int language = 0; language < 6; ++language)
            row(QStringLiteral("share/kx-data/") + MeasurementReport::templateFileName(language));
        row("share/kx-data/KorvQZVchart.fr3");
        row("share/kx-data/Puste.jpg");
        row("share/kx-data/schema.sql");
        row("share/kx-data/CDM21228_Setup.exe", true);
        row("share/man/man1/KX_Data.1");
        row("share/man/man1/kxsim.1");
        row("share/applications/" + appId + ".desktop");
        row("share/metainfo/" + appId + ".metainfo.xml");
        row("share/icons/hicolor/scalable/apps/" + appId + ".svg");
        row("lib/udev/rules.d/70-kx-data-ftdi.rules");
    }

    void filesLieWhereTheyAreLookedFor() {
        QFETCH(QString, path);
        QFETCH(bool, executable);
        const QFileInfo file(usr(path));
        QVERIFY2(file.isFile(), qPrintable(file.filePath()));
        QCOMPARE(file.isExecutable(), executable);
    }

    void iconsHaveTheirSizes_data() {
        QTest::addColumn<int>("side");
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(side))) << side;
    }

    void iconsHaveTheirSizes() {
        QFETCH(int, side);
        const QImage icon(usr(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(side) + appId + ".png"));
        QCOMPARE(icon.size(), QSize(side, side));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0); // transparent around the mark
    }

    void scalableIconDrawsTheMark() {
        QImageReader reader(usr("share/icons/hicolor/scalable/apps/" + appId + ".svg"));
        reader.setScaledSize(QSize(64, 64));
        const QImage icon = reader.read();
        QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(icon.pixelColor(1, 1).alpha(), 0);
        QCOMPARE(icon.pixelColor(32, 8).alpha(), 255); // inside the mark's rounded square
    }

    void desktopEntryAndMetadataValidate() {
        const Run entry =
            run(QStringLiteral("desktop-file-validate"), {usr("share/applications/" + appId + ".desktop")});
        QVERIFY2(entry.exitCode == 0 && entry.out.trimmed().isEmpty(), qPrintable(entry.out + entry.err));
        const Run metadata =
            run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                 usr("share/metainfo/" + appId + ".metainfo.xml")});
        QVERIFY2(metadata.exitCode == 0, qPrintable(metadata.out + metadata.err));
        QFile desktop(usr("share/applications/" + appId + ".desktop"));
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QByteArray text = desktop.readAll();
        QVERIFY(text.contains("\nExec=KX_Data\n"));
        QVERIFY(text.contains("\nIcon=" + appId.toUtf8() + "\n"));

        // Every screenshot the metadata shows is one the screenshot step below makes and
        // make screenshots keeps under resources/desktop/screenshots/.
        QFile metainfo(usr("share/metainfo/" + appId + ".metainfo.xml"));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        static const QRegularExpression image(QStringLiteral("<image[^>]*>[^<]*/([^/<]+\\.png)</image>"));
        int images = 0;
        for (auto it = image.globalMatch(QString::fromUtf8(metainfo.readAll())); it.hasNext(); ++images) {
            const QString name = it.next().captured(1);
            QVERIFY2(QFile::exists(KX_SOURCE_DIR "/resources/desktop/screenshots/" + name), qPrintable(name));
        }
        QVERIFY(images > 0);
    }

    void udevRuleGivesTheAdaptersToDialoutAndTheSeatUser() {
        QFile rules(usr("lib/udev/rules.d/70-kx-data-ftdi.rules"));
        QVERIFY(rules.open(QIODevice::ReadOnly));
        QByteArray rule;
        for (const QByteArray &line : rules.readAll().split('\n'))
            if (!line.startsWith('#') && !line.trimmed().isEmpty())
                rule = line;
        for (const char *part : {"SUBSYSTEM==\"tty\"", "ATTRS{idVendor}==\"0403\"", "GROUP=\"dialout\"",
                                 "MODE=\"0660\"", "TAG+=\"uaccess\""})
            QVERIFY2(rule.contains(part), part);
        // The driver set-up beside the program writes the same rule.
        QFile setup(usr("share/kx-data/CDM21228_Setup.exe"));
        QVERIFY(setup.open(QIODevice::ReadOnly));
        QVERIFY(setup.readAll().contains("rule='" + rule + "'"));
    }

    void commandLineAnswers_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutHas");
        QTest::addColumn<QString>("stderrHas");
        const QString version = QStringLiteral(KX_VERSION);
        QTest::newRow("version") << "KX_Data" << QStringList{"--version"} << 0 << "KX_Data " + version << "";
        QTest::newRow("help") << "KX_Data" << QStringList{"--help"} << 0 << "--database <file>"
                              << "";
        QTest::newRow("help wins") << "KX_Data" << QStringList{"--bogus", "-h"} << 0 << "--version"
                                   << "";
        QTest::newRow("unknown option") << "KX_Data" << QStringList{"--bogus"} << 2 << ""
                                        << "--help";
        QTest::newRow("database without file") << "KX_Data" << QStringList{"--database"} << 2 << ""
                                               << "--help";
        QTest::newRow("kxsim version")
            << "kxsim" << QStringList{"--version"} << 0 << "kxsim " + version << "";
    }

    void commandLineAnswers() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, stdoutHas);
        QFETCH(QString, stderrHas);
        QProcessEnvironment env = userSession();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Errors are told once the application object has taken out Qt's own options, which
        // needs a display.
        if (exitCode != 0)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const Run r = run(usr("bin/" + program), arguments, env);
        QVERIFY2(r.exitCode == exitCode, qPrintable(QString::number(r.exitCode) + r.out + r.err));
        QVERIFY2(r.out.contains(stdoutHas), qPrintable(r.out));
        QVERIFY2(r.err.contains(stderrHas), qPrintable(r.err));
    }

    void manualPagesDescribeEveryOption_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("KX_Data") << "KX_Data";
        QTest::newRow("kxsim") << "kxsim";
    }

    void manualPagesDescribeEveryOption() {
        QFETCH(QString, program);
        const Run help = run(usr("bin/" + program), {QStringLiteral("--help")}, userSession());
        QCOMPARE(help.exitCode, 0);
        QFile page(usr("share/man/man1/" + program + ".1"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString manual = QString::fromUtf8(page.readAll());
        QVERIFY(manual.contains(QStringLiteral(".TH ") + program.toUpper() + " 1 "));
        QVERIFY(manual.contains(QStringLiteral(KX_VERSION)));
        QStringList options;
        static const QRegularExpression longOption(QStringLiteral("(?:^|[ ,])--([a-z][a-z-]*)"));
        for (auto it = longOption.globalMatch(help.out); it.hasNext();)
            options << it.next().captured(1);
        QVERIFY(options.size() >= 3);
        for (const QString &option : options)
            QVERIFY2(manual.contains(QStringLiteral("\\-\\-") +
                                     QString(option).replace('-', QStringLiteral("\\-"))),
                     qPrintable(option));
    }

    void firstStartMakesTheDatabaseInTheDataFolder() {
        QProcess p;
        QProcessEnvironment env = userSession();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(program(), {});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(database()), 120000);
        QCOMPARE(p.state(), QProcess::Running);
        // The program closes on SIGTERM once its start-up has run; a signal that arrives while
        // the database engine is still attaching is taken by the engine, so it is repeated.
        for (int tries = 0; tries < 60 && p.state() == QProcess::Running; ++tries) {
            ::kill(pid_t(p.processId()), SIGTERM);
            p.waitForFinished(2000);
        }
        QCOMPARE(p.state(), QProcess::NotRunning);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());

        // A whole database of this program, nothing left over, nothing written into the tree.
        Database db(QStringLiteral("made by the program"));
        db.open(database());
        db.close();
        QCOMPARE(QDir(dataFolder() + "/kx-data").entryList(QDir::Files), QStringList{"KRVbase.fb"});
        QVERIFY(!QFile::exists(usr("share/kx-data/KRVbase.fb")));
        QVERIFY(!QFile::exists(usr("bin/KRVbase.fb")));
        QVERIFY(QFile::exists(home_.filePath(QStringLiteral(".config/KorvaKX.cfp"))));
    }

    void installedFilesAreFoundFromTheExecutable() {
        const ProgramPlaces places = ProgramPlaces::find(usr("bin"), dataFolder());
        QVERIFY(places.installed);
        QCOMPARE(places.programPath, usr("share/kx-data/"));
        QCOMPARE(places.databaseFile, database());
        QCOMPARE(places.databaseSchema, usr("share/kx-data/schema.sql"));
        QCOMPARE(LanguageEngine(places.programPath).languageCount(), 6);

        Database db(QStringLiteral("templates"));
        db.open(places.databaseFile);
        for (int language = 0; language < 6; ++language) {
            MeasurementReport report(db.connection(), places.programPath);
            report.setLanguage(language);
            report.LoadReportTemplate(); // throws when the template cannot be read
            QCOMPARE(report.templatePath(),
                     places.programPath + MeasurementReport::templateFileName(language));
        }
    }

    // The screenshot step: the window on a real X display, in English and, after the stored
    // language is changed, in Polish; the second start keeps the database it found.
    void windowShowsItsTextsAndKeepsItsDatabase_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("ocrLanguage");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("screenshot");
        QTest::newRow("English") << 0 << "eng"
                                 << "Export"
                                 << "main-window.png";
        QTest::newRow("Polish") << 1 << "pol"
                                << "Eksport"
                                << "main-window-pl.png";
    }

    void windowShowsItsTextsAndKeepsItsDatabase() {
        QFETCH(int, language);
        QFETCH(QString, ocrLanguage);
        QFETCH(QString, word);
        QFETCH(QString, screenshot);
        int objects = 0;
        {
            Database db(QStringLiteral("screenshot data"));
            db.open(database());
            QSqlQuery count(db.connection());
            QVERIFY(count.exec(QStringLiteral("select count(*) from OBIEKTY")) && count.next());
            if (count.value(0).toInt() == 0)
                storeDemoHerd(db);
            QSqlQuery setLanguage(db.connection());
            QVERIFY(setLanguage.exec(QStringLiteral("update KONFIGURACJA set LANG = %1").arg(language)));
            QVERIFY(count.exec(QStringLiteral("select count(*) from OBIEKTY")) && count.next());
            objects = count.value(0).toInt();
            QVERIFY(objects > 0);
        }

        QDir().mkpath(KX_SCREENSHOT_DIR);
        const QString out = QDir(KX_SCREENSHOT_DIR).filePath(screenshot);
        QFile::remove(out);
        QProcessEnvironment env = userSession();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const Run shot =
            run(QStringLiteral("xvfb-run"),
                {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x900x24"),
                 QStringLiteral("sh"), QStringLiteral(KX_TEST_DATA_DIR "/window-screenshot.sh"), out,
                 ocrLanguage, word, program()},
                env, 600000);
        QVERIFY2(shot.exitCode == 0, qPrintable(shot.out + shot.err));
        QVERIFY(QImage(out).width() >= 1000);

        // Still the same database: the herd and the language stored before the start.
        Database db(QStringLiteral("after"));
        db.open(database());
        QSqlQuery check(db.connection());
        QVERIFY(check.exec(QStringLiteral("select count(*), (select LANG from KONFIGURACJA) from OBIEKTY")));
        QVERIFY(check.next());
        QCOMPARE(check.value(0).toInt(), objects);
        QCOMPARE(check.value(1).toInt(), language);
    }

    // --database opens the file named, not the one in the data folder.
    void databaseOptionOpensAnotherFile() {
        QTemporaryDir elsewhere;
        const QString other = elsewhere.filePath(QStringLiteral("herd.fb"));
        QVERIFY(DatabaseFromSchema::createIfAbsent(usr("share/kx-data/schema.sql"), other));
        {
            Database db(QStringLiteral("other"));
            db.open(other);
            // The second object: the first one stands selected, white on blue.
            StoreProcedures store(db.connection());
            store.updateObjectTemp(5, 1, QStringLiteral("Alma"));
            store.updateObjectTemp(5, 2, QStringLiteral("Zorka"));
        }
        QProcessEnvironment env = userSession();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const QString out = QDir(KX_SCREENSHOT_DIR).filePath(QStringLiteral("database-option.png"));
        const Run shot = run(
            QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x900x24"),
             QStringLiteral("sh"), QStringLiteral(KX_TEST_DATA_DIR "/window-screenshot.sh"), out,
             QStringLiteral("eng"), QStringLiteral("Zorka"), program(), QStringLiteral("--database"), other},
            env, 600000);
        QVERIFY2(shot.exitCode == 0, qPrintable(shot.out + shot.err));
    }

private:
    // The demo device's cows and horses, as an import would store them.
    static void storeDemoHerd(Database &db) {
        SimData herd;
        QString error;
        QVERIFY2(SimData::load(QStringLiteral(KX_SOURCE_DIR "/device/sim/demo/cows.txt"), &herd, &error),
                 qPrintable(error));
        StoreProcedures store(db.connection());
        for (const SimObject &object : herd.objects) {
            const int idob = store.updateObjectTemp(5, object.index, object.name);
            for (const SimResult &result : object.results)
                store.addResult(idob, result.when, result.value, result.dane3);
        }
    }
};

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
