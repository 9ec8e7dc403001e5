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
#include <QXmlStreamReader>
#include <QtTest>
#include <csignal>

namespace {

// appId comes from the build's KX_APP_ID macro. The desktop entry, metadata, icon and polkit
// policy paths checked below are all built from it, so changing it moves every one of those files
// at once.
const QString appId = QStringLiteral(KX_APP_ID);

// Outcome of one child process. exitCode stays -1 when the program did not start, ran past its
// timeout or ended by a crash, so any check against 0 fails in those cases.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the program in the given environment and blocks until it ends, for at most timeoutMs (120
// s by default). Its stdout and stderr are read only after it has finished and are decoded with
// the local 8-bit encoding.
Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 120000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    // On a failed start or a timeout the child is killed and reaped, so it does not outlive the
    // test. err then names the program and out stays empty.
    if (!p.waitForStarted() || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = program + QStringLiteral(": did not run to its end");
        return r;
    }
    // A crashed process reports CrashExit, and QProcess's exit code means nothing then, so -1 is
    // kept instead.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

// QtTest runs these slots in declaration order after initTestCase, and root_ and home_ live for
// the whole run. The database that firstStartMakesTheDatabaseInTheDataFolder leaves in home_ is
// the one that installedFilesAreFoundFromTheExecutable and the window tests open later.
class TestPackage : public QObject {
    Q_OBJECT

    QString deb_;
    // Scratch root that dpkg -x unpacks the package into. It is deleted together with the test
    // object.
    QTemporaryDir root_;
    // One home folder for every program started by the tests. It is shared so that files made by
    // one test are still there for the next.
    QTemporaryDir home_;

    // Maps a path under the package's /usr onto the unpacked tree. For example, usr("bin/kxsim")
    // gives <root_>/usr/bin/kxsim.
    QString usr(const QString &relative) const { return root_.filePath(QStringLiteral("usr/") + relative); }
    QString program() const { return usr(QStringLiteral("bin/KX_Data")); }
    QString dataFolder() const { return home_.filePath(QStringLiteral(".local/share")); }
    // Where the tests expect the program to create its database: kx-data/KRVbase.fb under the
    // fresh home's .local/share.
    QString database() const { return dataFolder() + QStringLiteral("/kx-data/KRVbase.fb"); }

    // A user's session with a fresh home folder and no data or config folders set.
    QProcessEnvironment userSession() const {
        // Starts from the test's own environment so that PATH and display variables stay. With
        // XDG_DATA_HOME and XDG_CONFIG_HOME removed, the program must fall back to folders under
        // the new HOME.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home_.path());
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        return env;
    }

private slots:
    void initTestCase() {
        // Exactly one .deb must be in the package folder; with two, it would be unclear which one
        // is under test.
        const QStringList debs = QDir(KX_PACKAGE_DIR).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        deb_ = QDir(KX_PACKAGE_DIR).filePath(debs.first());
        QVERIFY(root_.isValid() && home_.isValid());
        // dpkg -x only extracts the files. It runs no maintainer scripts and checks no
        // dependencies, so nothing outside root_ is touched.
        const Run unpack = run(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb_, root_.path()});
        QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));
    }

    // One row per package that must be named in the control file's Depends field.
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
        // Depends is split on commas, and only the first word of each entry is kept. For example,
        // "libfbclient2 (>= 3.0)" gives "libfbclient2". In an entry "a | b" only "a" is kept, so a
        // package listed only as a later alternative does not count.
        for (const QString &alternatives : depends.out.split(','))
            names << alternatives.trimmed().section(' ', 0, 0);
        QVERIFY2(names.contains(package), qPrintable(depends.out));
    }

    void filesLieWhereTheyAreLookedFor_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        // Each row is a path under usr and whether it must be executable. The default is false, so
        // data files are also checked to be not executable.
        const auto row = [](const QString &path, bool executable = false) {
            QTest::newRow(qPrintable(path)) << path << executable;
        };
        row("bin/KX_Data", true);
        row("bin/kxsim", true);
        for (const char *language : {"1-polski", "2-deutsch", "3-francais", "4-espanol", "5-russkij"})
            row(QStringLiteral("share/kx-data/%1.lng").arg(language));
        // Six report templates, one for each language index 0 to 5. This matches the six languages
        // that installedFilesAreFoundFromTheExecutable expects.
        for (int language = 0; language < 6; ++language)
            row(QStringLiteral("share/kx-data/") + MeasurementReport::templateFileName(language));
        row("share/kx-data/KorvQZVchart.fr3");
        row("share/kx-data/Puste.jpg");
        row("share/kx-data/schema.sql");
        row("lib/kx-data/kx-data-driver-setup", true);
        row("share/polkit-1/actions/" + appId + ".driver-setup.policy");
        row("share/man/man1/KX_Data.1.gz");
        row("share/man/man1/kxsim.1.gz");
        row("share/doc/kx-data/copyright");
        row("share/doc/kx-data/changelog.gz");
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
        // The comparison works both ways: a program without the execute bit fails, and so does a
        // data file that has it.
        QCOMPARE(file.isExecutable(), executable);
    }

    void iconsHaveTheirSizes_data() {
        QTest::addColumn<int>("side");
        // The eight fixed sizes; each needs its own PNG in the hicolor theme.
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(side))) << side;
    }

    void iconsHaveTheirSizes() {
        QFETCH(int, side);
        const QImage icon(usr(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(side) + appId + ".png"));
        // Each PNG must be exactly side×side and have an alpha channel. Its corner pixel at (0,0)
        // must also be fully transparent.
        QCOMPARE(icon.size(), QSize(side, side));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0); // transparent around the mark
    }

    void scalableIconDrawsTheMark() {
        // The SVG is rendered at 64×64 through Qt's image plugins. If rendering fails, errorString
        // says whether the plugin or the file was at fault.
        QImageReader reader(usr("share/icons/hicolor/scalable/apps/" + appId + ".svg"));
        reader.setScaledSize(QSize(64, 64));
        const QImage icon = reader.read();
        QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
        // Pixel (1,1) near the corner must be see-through, while (32,8), near the top middle, must
        // be fully opaque.
        QCOMPARE(icon.pixelColor(1, 1).alpha(), 0);
        QCOMPARE(icon.pixelColor(32, 8).alpha(), 255); // inside the mark's rounded square
    }

    void desktopEntryAndMetadataValidate() {
        const Run entry =
            run(QStringLiteral("desktop-file-validate"), {usr("share/applications/" + appId + ".desktop")});
        // Printed output counts as a failure even with exit status 0, so hints from the validator
        // also fail the test.
        QVERIFY2(entry.exitCode == 0 && entry.out.trimmed().isEmpty(), qPrintable(entry.out + entry.err));
        const Run metadata =
            run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                 usr("share/metainfo/" + appId + ".metainfo.xml")});
        QVERIFY2(metadata.exitCode == 0, qPrintable(metadata.out + metadata.err));
        for (const QString &line : metadata.out.split('\n'))
            QVERIFY2(!line.startsWith(QStringLiteral("E:")) && !line.startsWith(QStringLiteral("W:")),
                     qPrintable(line));
        QFile desktop(usr("share/applications/" + appId + ".desktop"));
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QByteArray text = desktop.readAll();
        // The newlines on both sides demand exactly "Exec=KX_Data" on its own line. This is the
        // bare name, found through PATH, with no field codes after it.
        QVERIFY(text.contains("\nExec=KX_Data\n"));
        QVERIFY(text.contains("\nIcon=" + appId.toUtf8() + "\n"));

        // The metadata names no address that is not served (the id keeps its domain: a new id
        // would lose the program from users' menus), and every release has its notes.
        QFile metainfo(usr("share/metainfo/" + appId + ".metainfo.xml"));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        const QString metadataText = QString::fromUtf8(metainfo.readAll());
        // Any "://" fails the test, so the metadata may hold no URL of any scheme.
        QVERIFY2(!metadataText.contains(QStringLiteral("://")), qPrintable(metadataText));
        // The trailing space keeps <releases> from matching. Group 1 catches the slash of a
        // self-closing element. For example, <release version="1.0"/> captures "/" and fails,
        // while <release version="1.0"> with a body captures nothing and passes.
        static const QRegularExpression release(QStringLiteral("<release [^>]*?(/?)>"));
        int releases = 0;
        // releases is raised after each match, so it ends as the number of <release> elements, and
        // at least one is required.
        for (auto it = release.globalMatch(metadataText); it.hasNext(); ++releases)
            QVERIFY2(it.next().captured(1).isEmpty(), "a release without notes");
        QVERIFY(releases > 0);
        // KX_VERSION is pasted into the literal at compile time, so the metadata must list a
        // release for the version just built.
        QVERIFY(metadataText.contains(QStringLiteral("<release version=\"" KX_VERSION "\"")));
    }

    // One rule line per supported FTDI chip, each naming vendor and product; the driver set-up
    // writes the same lines where the package's rule is missing.
    void udevRuleGivesTheAdaptersToDialoutAndTheSeatUser() {
        QFile rules(usr("lib/udev/rules.d/70-kx-data-ftdi.rules"));
        QVERIFY(rules.open(QIODevice::ReadOnly));
        QList<QByteArray> lines;
        // Comment lines and blank lines are dropped, so only real rules are compared with the
        // helper below.
        for (const QByteArray &line : rules.readAll().split('\n'))
            if (!line.startsWith('#') && !line.trimmed().isEmpty())
                lines << line;
        QStringList products;
        static const QRegularExpression product(QStringLiteral("ATTRS\\{idProduct\\}==\"([0-9a-f]{4})\""));
        for (const QByteArray &rule : lines) {
            for (const char *part : {"SUBSYSTEM==\"tty\"", "ATTRS{idVendor}==\"0403\"", "GROUP=\"dialout\"",
                                     "MODE=\"0660\"", "TAG+=\"uaccess\""})
                QVERIFY2(rule.contains(part), rule.constData());
            // A rule without an idProduct match adds an empty string, which makes the list
            // comparison below fail.
            products << product.match(QString::fromLatin1(rule)).captured(1);
        }
        // Exactly two rules, with products in this order; a third rule or a reordering fails the
        // test.
        QCOMPARE(products, (QStringList{"6001", "6010"}));
        QFile setup(usr("lib/kx-data/kx-data-driver-setup"));
        QVERIFY(setup.open(QIODevice::ReadOnly));
        const QByteArray helper = setup.readAll();
        QVERIFY(helper.startsWith("#!/bin/sh\n"));
        // The helper must be a POSIX shell script that holds the same rule lines, joined by
        // newlines, in a heredoc with the quoted RULES delimiter. The quotes stop the shell from
        // expanding anything inside it.
        QVERIFY(helper.contains("<<'RULES'\n" + lines.join('\n') + "\nRULES\n"));
    }

    // pkexec runs the set-up under an action of its own, matched by the set-up's installed path,
    // whose message tells the user what the password is asked for.
    void driverSetupHasAPolkitActionOfItsOwn() {
        QFile file(usr("share/polkit-1/actions/" + appId + ".driver-setup.policy"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString action, message, execPath, allowActive;
        // Only start elements are looked at. A later match overwrites an earlier one, so if the
        // file held several actions, the last action's values would be the ones checked.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"action")
                action = xml.attributes().value("id").toString();
            else if (xml.name() == u"message" && xml.attributes().value("xml:lang").isEmpty())
                message = xml.readElementText();
            else if (xml.name() == u"allow_active")
                allowActive = xml.readElementText();
            else if (xml.name() == u"annotate" &&
                     xml.attributes().value("key") == u"org.freedesktop.policykit.exec.path")
                execPath = xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(action, appId + ".driver-setup");
        // The exec path is the installed absolute path, not the scratch root, because polkit
        // matches the path pkexec is given on a real system.
        QCOMPARE(execPath, QStringLiteral("/usr/lib/kx-data/kx-data-driver-setup"));
        // A prefix check, so both auth_admin and auth_admin_keep are accepted.
        QVERIFY(allowActive.startsWith("auth_admin"));
        for (const char *words : {"driver", "USB serial adapter", "dialout", "administrator's password"})
            QVERIFY2(message.contains(words), qPrintable(message));
    }

    // postinst looks again at the supported adapters plugged in and at no other device; postrm
    // removes on purge what the driver set-up wrote, and nothing of the administrator's.
    void maintainerScriptsTouchOnlyWhatIsOurs() {
        QTemporaryDir dir;
        // Extracts only the control files, including postinst and postrm, into DEBIAN inside a
        // throwaway folder.
        const Run control =
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), deb_, dir.filePath("DEBIAN")});
        QVERIFY2(control.exitCode == 0, qPrintable(control.err));
        QVERIFY(QDir().mkpath(dir.filePath("bin")));
        QFile udevadm(dir.filePath("bin/udevadm"));
        QVERIFY(udevadm.open(QIODevice::WriteOnly));
        udevadm.write("#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/udevadm.log\"\n");
        udevadm.close();
        udevadm.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const auto write = [](const QString &path, const QByteArray &content) {
            // Creates the parent folders first, since every file below lies in a folder that does
            // not exist yet.
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        const QString usb = dir.filePath("sys/bus/usb/devices/");
        // A fake sysfs with devices 2-1 to 2-4. Each entry is split into idVendor (the first four
        // characters) and idProduct (the text after the colon), so "0403:6001" becomes idVendor
        // 0403 and idProduct 6001. Only 2-1 and 2-4 carry a product named in the udev rule. 2-3
        // shares the vendor but has another product, and 2-2 has another vendor.
        const QList<QByteArray> devices = {"0403:6001", "046d:c52b", "0403:6015", "0403:6010"};
        for (int i = 0; i < devices.size(); ++i) {
            write(usb + QStringLiteral("2-%1/idVendor").arg(i + 1), devices[i].left(4) + "\n");
            write(usb + QStringLiteral("2-%1/idProduct").arg(i + 1), devices[i].mid(5) + "\n");
        }
        const QString rules = dir.filePath("etc-rules");
        // Two files named as the program's own and one file belonging to the administrator. The
        // purge step below must delete the first two and keep the third.
        write(rules + "/71-kx-data-ftdi-setup.rules", "# Written by kx-data-driver-setup\n");
        write(rules + "/70-kx-data-ftdi.rules", "# Written by KX_Data: an earlier set-up\n");
        write(rules + "/60-admin.rules", "# the administrator's\n");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", dir.filePath("bin") + ":" + env.value("PATH"));
        // The maintainer scripts are pointed at the fake sysfs and the scratch rules folder
        // through these two variables.
        env.insert("KX_DATA_SYSFS", dir.filePath("sys"));
        env.insert("KX_DATA_RULES_DIR", rules);
        const Run postinst =
            run(QStringLiteral("sh"), {dir.filePath("DEBIAN/postinst"), "configure", ""}, env);
        QVERIFY2(postinst.exitCode == 0, qPrintable(postinst.err));
        QFile log(dir.filePath("bin/udevadm.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> calls = log.readAll().trimmed().split('\n');
        log.close();
        // Exactly three udevadm calls: a reload, then one trigger for each matching adapter, for
        // 2-1 and then 2-4. A trigger for 2-2 or 2-3 would make the count wrong.
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0], QByteArray("control --reload-rules"));
        // The expected parent path is the canonical one, so symbolic links in the temporary
        // folder's path are resolved just as the script must resolve them.
        for (const auto &[call, device] : {std::pair{1, 1}, std::pair{2, 4}})
            QCOMPARE(calls[call],
                     "trigger --action=add --subsystem-match=tty --parent-match=" +
                         QFile::encodeName(
                             QFileInfo(usb + QStringLiteral("2-%1").arg(device)).canonicalFilePath()));

        const Run remove = run(QStringLiteral("sh"), {dir.filePath("DEBIAN/postrm"), "remove"}, env);
        QVERIFY2(remove.exitCode == 0, qPrintable(remove.err));
        // A plain remove must leave all three rule files in place.
        QCOMPARE(QDir(rules).entryList(QDir::Files).size(), 3); // removing keeps the configuration
        const Run purge = run(QStringLiteral("sh"), {dir.filePath("DEBIAN/postrm"), "purge"}, env);
        QVERIFY2(purge.exitCode == 0, qPrintable(purge.err));
        // Purge must delete both files that the program's set-up wrote and keep the
        // administrator's file.
        QCOMPARE(QDir(rules).entryList(QDir::Files), QStringList{"60-admin.rules"});
    }

    // What Debian checks before a package is uploaded: no error and no warning from lintian
    // (copyright, changelog, compressed manual pages, hardened executables, ...).
    void packageIsLintianClean() {
        // lintian gets ten minutes. --fail-on makes it exit non-zero on errors and warnings, and
        // --display-info also prints informational tags, which is how the hardening- tags reach
        // the filter below.
        const Run lintian = run(QStringLiteral("lintian"),
                                {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                                 QStringLiteral("--display-info"), QStringLiteral("--tag-display-limit"),
                                 QStringLiteral("0"), deb_},
                                QProcessEnvironment::systemEnvironment(), 600000);
        // Findings are gathered first, so the failure message lists every offending line. The exit
        // code is checked afterwards to catch failures that printed no such line.
        QStringList findings;
        for (const QString &line : lintian.out.split('\n'))
            if (line.startsWith(QStringLiteral("E: ")) || line.startsWith(QStringLiteral("W: ")) ||
                line.contains(QStringLiteral(": hardening-")))
                findings << line;
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join('\n')));
        QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.out + lintian.err));
    }

    // The hardening lintian looks for, read from the executables themselves. Fortified calls
    // appear only where the compiler knows a buffer's size: kxsim has them, while KX_Data, compiled
    // the same way, has no such call (lintian's note on it is overridden in the package).
    void executablesAreHardened_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("fortifiedCalls");
        QTest::newRow("KX_Data") << "KX_Data" << false;
        QTest::newRow("kxsim") << "kxsim" << true;
    }

    void executablesAreHardened() {
        QFETCH(QString, program);
        QFETCH(bool, fortifiedCalls);
        const Run header =
            run(QStringLiteral("readelf"), {QStringLiteral("-W"), QStringLiteral("-h"), QStringLiteral("-l"),
                                            QStringLiteral("-d"), usr("bin/" + program)});
        QCOMPARE(header.exitCode, 0);
        // Type DYN marks a position-independent executable.
        QVERIFY2(header.out.contains(QRegularExpression(QStringLiteral("Type:\\s+DYN"))), "not PIE");
        QVERIFY2(header.out.contains(QStringLiteral("GNU_RELRO")), "no RELRO");
        // BIND_NOW is accepted either as the NOW bit in a FLAGS or FLAGS_1 entry or as a BIND_NOW
        // dynamic entry.
        QVERIFY2(header.out.contains(QRegularExpression(QStringLiteral("FLAGS.*\\bNOW\\b|BIND_NOW"))),
                 "no BIND_NOW");
        const Run symbols = run(QStringLiteral("readelf"),
                                {QStringLiteral("-W"), QStringLiteral("--dyn-syms"), usr("bin/" + program)});
        // An imported __stack_chk_fail shows that stack protection is compiled in.
        QVERIFY2(symbols.out.contains(QStringLiteral("__stack_chk_fail")), "no stack protector");
        if (fortifiedCalls)
            QVERIFY2(symbols.out.contains(QRegularExpression(QStringLiteral("__\\w+_chk@"))),
                     "no fortified calls");
    }

    void commandLineAnswers_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutHas");
        QTest::addColumn<QString>("stderrHas");
        // Each row gives the program, its arguments, the expected exit status and text that stdout
        // and stderr must contain. An empty expectation is contained in any output, so it checks
        // nothing.
        const QString version = QStringLiteral(KX_VERSION);
        QTest::newRow("version") << "KX_Data" << QStringList{"--version"} << 0 << "KX_Data " + version << "";
        QTest::newRow("help") << "KX_Data" << QStringList{"--help"} << 0 << "--database <file>"
                              << "";
        // --help is honoured even after an unknown option, and it still exits 0.
        QTest::newRow("help wins") << "KX_Data" << QStringList{"--bogus", "-h"} << 0 << "--version"
                                   << "";
        // Usage errors end with status 2, and the message quotes the offending option.
        QTest::newRow("unknown option") << "KX_Data" << QStringList{"--bogus"} << 2 << ""
                                        << "unknown option '--bogus'";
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
        // All display variables are removed, so these answers must come without a display to
        // connect to.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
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
        // manualPage gives an empty string when the page cannot be unpacked, so the checks below
        // then fail instead of erroring.
        const QString manual = manualPage(program);
        // The .TH line must carry the upper-cased program name and section 1.
        QVERIFY(manual.contains(QStringLiteral(".TH ") + program.toUpper() + " 1 "));
        QVERIFY(manual.contains(QStringLiteral(KX_VERSION)));
        QStringList options;
        static const QRegularExpression longOption(QStringLiteral("(?:^|[ ,])--([a-z][a-z-]*)"));
        for (auto it = longOption.globalMatch(help.out); it.hasNext();)
            options << it.next().captured(1);
        // Requiring at least three options guards against a --help output that the pattern fails
        // to parse, which would otherwise pass with nothing checked.
        QVERIFY(options.size() >= 3);
        for (const QString &option : options)
            QVERIFY2(manual.contains(QStringLiteral("\\-\\-") +
                                     QString(option).replace('-', QStringLiteral("\\-"))),
                     qPrintable(option));
    }

    // The program's page says where it keeps what, what it reads from the environment and what
    // its exit status means.
    void manualPageNamesFilesEnvironmentAndExitStatus_data() {
        QTest::addColumn<QString>("says");
        // Each string must appear in the program's manual page. The trailing \n makes ".B 0", ".B
        // 1" and ".B 2" whole lines, so each exit status must be set in bold on its own line.
        for (const char *text : {".SH FILES", "KorvaKX.pass", "backups/", ".xlsx",
                                 "kx\\-data\\-driver\\-setup", ".SH ENVIRONMENT", ".B FIREBIRD_LOCK",
                                 "XDG_RUNTIME_DIR", ".SH EXIT STATUS", ".B 0\n", ".B 1\n", ".B 2\n"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }

    void manualPageNamesFilesEnvironmentAndExitStatus() {
        QFETCH(QString, says);
        QVERIFY(manualPage(QStringLiteral("KX_Data")).contains(says));
    }

    void firstStartMakesTheDatabaseInTheDataFolder() {
        QProcess p;
        QProcessEnvironment env = userSession();
        // The offscreen platform lets the program start with no display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(program(), {});
        QVERIFY(p.waitForStarted());
        // The test waits up to 120 s for the database file. The program must still be running
        // afterwards, not have created the file and then crashed.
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
        // Opening the file with the program's own Database class shows that the file is a usable
        // database, not a fragment.
        db.open(database());
        db.close();
        // The data folder must hold only KRVbase.fb, so any temporary or lock file left behind
        // fails the test.
        QCOMPARE(QDir(dataFolder() + "/kx-data").entryList(QDir::Files), QStringList{"KRVbase.fb"});
        QVERIFY(!QFile::exists(usr("share/kx-data/KRVbase.fb")));
        QVERIFY(!QFile::exists(usr("bin/KRVbase.fb")));
        QVERIFY(QFile::exists(home_.filePath(QStringLiteral(".config/KorvaKX.cfp"))));
    }

    void installedFilesAreFoundFromTheExecutable() {
        // The places are found from the unpacked executable's folder, as the program itself would
        // find them after a move.
        const ProgramPlaces places = ProgramPlaces::find(usr("bin"), dataFolder());
        QVERIFY(places.installed);
        // programPath ends in a slash, and the template path compared below depends on that to
        // join it directly with the file name.
        QCOMPARE(places.programPath, usr("share/kx-data/"));
        QCOMPARE(places.databaseFile, database());
        QCOMPARE(places.databaseSchema, usr("share/kx-data/schema.sql"));
        QCOMPARE(LanguageEngine(places.programPath).languageCount(), 6);

        Database db(QStringLiteral("templates"));
        // This opens the database left by firstStartMakesTheDatabaseInTheDataFolder, so this test
        // depends on running after it.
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
        // Each row gives the stored language index, the OCR language passed to the screenshot
        // script, a word that must be read off the window and the screenshot's file name.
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
        // The herd size stored before the program runs. It is compared after the run to show that
        // the program kept this database.
        int objects = 0;
        {
            Database db(QStringLiteral("screenshot data"));
            db.open(database());
            QSqlQuery count(db.connection());
            // The demo herd is stored only into an empty table, so the Polish row reuses the herd
            // stored during the English row.
            QVERIFY(count.exec(QStringLiteral("select count(*) from OBIEKTY")) && count.next());
            if (count.value(0).toInt() == 0)
                storeDemoHerd(db);
            QSqlQuery setLanguage(db.connection());
            // The language is written into the stored configuration, not passed on the command
            // line, so the program must read it from the database.
            QVERIFY(setLanguage.exec(QStringLiteral("update KONFIGURACJA set LANG = %1").arg(language)));
            QVERIFY(count.exec(QStringLiteral("select count(*) from OBIEKTY")) && count.next());
            objects = count.value(0).toInt();
            // The block ends the test's own use of the database before the program is started.
            QVERIFY(objects > 0);
        }

        QDir().mkpath(KX_SCREENSHOT_DIR);
        const QString out = QDir(KX_SCREENSHOT_DIR).filePath(screenshot);
        // Any old screenshot is deleted first, so a leftover file cannot pass the width check.
        QFile::remove(out);
        QProcessEnvironment env = userSession();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // xvfb-run -a takes a free display number, and -s gives the server a 1600×900 screen with
        // 24-bit colour. The script receives the output file, the OCR language, the expected word
        // and the program, and exits 0 only if its checks pass.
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
        // One query reads the herd size and the stored language together through a subquery.
        QVERIFY(check.exec(QStringLiteral("select count(*), (select LANG from KONFIGURACJA) from OBIEKTY")));
        QVERIFY(check.next());
        QCOMPARE(check.value(0).toInt(), objects);
        QCOMPARE(check.value(1).toInt(), language);
    }

    // --database opens the file named, not the one in the data folder.
    void databaseOptionOpensAnotherFile() {
        QTemporaryDir elsewhere;
        // A second database, built from the installed schema in a folder of its own, away from the
        // data folder.
        const QString other = elsewhere.filePath(QStringLiteral("herd.fb"));
        QVERIFY(DatabaseFromSchema::createIfAbsent(usr("share/kx-data/schema.sql"), other));
        {
            Database db(QStringLiteral("other"));
            db.open(other);
            // The second object: the first one stands selected, white on blue.
            StoreProcedures store(db.connection());
            // The second object's name, Zorka, is the word the screenshot script must read.
            store.updateObjectTemp(5, 1, QStringLiteral("Alma"));
            store.updateObjectTemp(5, 2, QStringLiteral("Zorka"));
        }
        QProcessEnvironment env = userSession();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The file is written into the screenshot folder made by
        // windowShowsItsTextsAndKeepsItsDatabase, which runs earlier.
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
    QString manualPage(const QString &program) const {
        const Run page =
            run(QStringLiteral("gzip"), {QStringLiteral("-dc"), usr("share/man/man1/" + program + ".1.gz")});
        return page.exitCode == 0 ? page.out : QString();
    }

    // The demo device's cows and horses, as an import would store them.
    static void storeDemoHerd(Database &db) {
        SimData herd;
        QString error;
        // The herd is read from the source tree's demo file. A failed load reports the loader's
        // error and stops storing.
        QVERIFY2(SimData::load(QStringLiteral(KX_SOURCE_DIR "/device/sim/demo/cows.txt"), &herd, &error),
                 qPrintable(error));
        StoreProcedures store(db.connection());
        for (const SimObject &object : herd.objects) {
            // The id returned for each stored object ties that object's results to it.
            const int idob = store.updateObjectTemp(5, object.index, object.name);
            for (const SimResult &result : object.results)
                store.addResult(idob, result.when, result.value, result.dane3);
        }
    }
};

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
