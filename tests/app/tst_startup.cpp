/*
 * Checks how the program starts: CommandLine::parse on whole argument lists with the program name
 * first, ProgramPlaces::find on folder trees built in a temporary folder, and the main window's
 * start-up with a database outside its own folder and its title. Each *_data slot adds rows whose
 * columns the matching test fetches by name.
 */
#include "CommandLine.h"
#include "Database.h"
#include "FixedSpreadsheetProbe.h"
#include "KxApplication.h"
#include "LanguageEngine.h"
#include "MainUniKX.h"
#include "ProgramFolder.h"
#include "ProgramInfo.h"
#include "ProgramPlaces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Lets CommandLine::Request serve as a QTest column type and be fetched with QFETCH.
Q_DECLARE_METATYPE(CommandLine::Request)

// How the program is started: its command line, where it finds its files and its database, and
// the version in its title.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void argumentsGiveTheRequest_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Request>("request");
        QTest::addColumn<QString>("database");
        using R = CommandLine::Request;
        // A relative --database is made absolute against the current folder, so "herd.fb" is
        // expected as cwd + "/herd.fb".
        const QString cwd = QDir::currentPath();
        QTest::newRow("nothing") << QStringList{} << R::Run << "";
        QTest::newRow("database") << QStringList{"--database", "/srv/herd.fb"} << R::Run << "/srv/herd.fb";
        QTest::newRow("database=") << QStringList{"--database=/srv/herd.fb"} << R::Run << "/srv/herd.fb";
        QTest::newRow("relative database")
            << QStringList{"--database", "herd.fb"} << R::Run << cwd + "/herd.fb";
        QTest::newRow("help") << QStringList{"--help"} << R::Help << "";
        QTest::newRow("-h") << QStringList{"-h"} << R::Help << "";
        QTest::newRow("version") << QStringList{"--version"} << R::Version << "";
        // --help wins even when an unknown option comes before it.
        QTest::newRow("help beside an error") << QStringList{"--bogus", "--help"} << R::Help << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << R::Error << "";
        QTest::newRow("database without file") << QStringList{"--database"} << R::Error << "";
        QTest::newRow("stray argument") << QStringList{"herd.fb"} << R::Error << "";
        QTest::newRow("empty database name") << QStringList{"--database="} << R::Error << "";
        // A server request gives Run with an empty databaseFile; a --server value without ":PATH",
        // as in the next row, is an error.
        QTest::newRow("server") << QStringList{"--server", "office/3051:kx", "--user", "ANNA"} << R::Run
                                << "";
        QTest::newRow("server without path") << QStringList{"--server", "office"} << R::Error << "";
        // Qt's own options are the application object's, with their values in either form.
        QTest::newRow("toolkit options")
            << QStringList{"-platform",  "xcb",          "-style=fusion", "--reverse",
                           "--database", "/srv/herd.fb", "-qwindowtitle", "Herd"}
            << R::Run << "/srv/herd.fb";
        // A toolkit option in the list does not hide an unknown one next to it.
        QTest::newRow("toolkit option beside a wrong one")
            << QStringList{"--platform", "offscreen", "-bogus"} << R::Error << "";
    }

    // A wrong argument is told on one line that names it as typed.
    void errorNamesTheArgument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("long option") << QStringList{"--bogus"} << "'--bogus'";
        // Only the part before '=' is quoted, not the value.
        QTest::newRow("long option with value") << QStringList{"--colour=red"} << "'--colour'";
        QTest::newRow("single dash") << QStringList{"-platform", "xcb", "-bogus"} << "'-bogus'";
        QTest::newRow("second of two") << QStringList{"--database", "a.fb", "--bogus"} << "'--bogus'";
        QTest::newRow("stray argument") << QStringList{"herd.fb"} << "'herd.fb'";
        QTest::newRow("option without its value") << QStringList{"--database"} << "database";
        QTest::newRow("server value") << QStringList{"--server", "office"} << "office";
    }

    void errorNamesTheArgument() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        CommandLine commandLine;
        // The program name here is bare, and the error line is expected to start with it.
        QCOMPARE(commandLine.parse(QStringList{"KX_Data"} + arguments), CommandLine::Request::Error);
        const QString text = commandLine.errorText();
        // Exactly one line: the only newline is the last character.
        QVERIFY2(text.startsWith("KX_Data: ") && text.endsWith('\n') && text.count('\n') == 1,
                 qPrintable(text));
        QVERIFY2(text.contains(named), qPrintable(text));
        QVERIFY2(text.contains("--help"), qPrintable(text));
    }

    void argumentsGiveTheRequest() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Request, request);
        QFETCH(QString, database);
        CommandLine commandLine;
        // argv[0] is a full path here; the checks that follow apply only to the request the row
        // expects.
        QCOMPARE(commandLine.parse(QStringList{"/opt/kx/bin/KX_Data"} + arguments), request);
        if (request == CommandLine::Request::Run)
            QCOMPARE(commandLine.databaseFile(), database);
        if (request == CommandLine::Request::Error)
            QVERIFY2(commandLine.errorText().contains("--help"), qPrintable(commandLine.errorText()));
        // server() holds a value only for a Run row that names --server.
        QCOMPARE(commandLine.server().has_value(),
                 request == CommandLine::Request::Run && arguments.contains("--server"));
    }

    void helpAndVersionSayWhatTheProgramIs() {
        CommandLine commandLine;
        QCOMPARE(commandLine.parse({"./KX_Data", "--help"}), CommandLine::Request::Help);
        const QString help = commandLine.helpText();
        QVERIFY2(help.startsWith("Usage: KX_Data [options]\n"), qPrintable(help));
        for (const char *option :
             {"--help", "--version", "--database <file>", "--server <HOST[/PORT]:PATH>", "--user <NAME>"})
            QVERIFY2(help.contains(option), option);
        // KX_VERSION is fixed at build time, so the version text must equal it exactly.
        QCOMPARE(commandLine.versionText(), QStringLiteral("KX_Data " KX_VERSION "\n"));
    }

    // Folder layouts: the build folder (files beside the executable), an installed tree
    // (bin/ and share/kx-data/), and a folder holding neither.
    void placesFollowTheFolderLayout_data() {
        // executableFolder and programPath are relative to the tree; the listed files are created
        // empty, with their folders.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("executableFolder");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("programPath");
        QTest::newRow("build folder")
            << QStringList{"bin/Puste.jpg", "bin/1-polski.lng"} << "bin" << false << "bin/";
        QTest::newRow("installed") << QStringList{"share/kx-data/Puste.jpg", "share/kx-data/schema.sql"}
                                   << "bin" << true << "share/kx-data/";
        // Files beside the executable win over a share/kx-data folder, so the tree does not count
        // as installed.
        QTest::newRow("copied program folder inside a tree")
            << QStringList{"bin/Puste.jpg", "share/kx-data/Puste.jpg"} << "bin" << false << "bin/";
        // With no files anywhere the executable's folder is still used, and the layout is not
        // installed.
        QTest::newRow("no files anywhere") << QStringList{} << "bin" << false << "bin/";
    }

    void placesFollowTheFolderLayout() {
        QFETCH(QStringList, files);
        QFETCH(QString, executableFolder);
        QFETCH(bool, installed);
        QFETCH(QString, programPath);
        QTemporaryDir tree;
        QDir(tree.path()).mkpath("bin");
        for (const QString &file : files) {
            QDir(tree.path()).mkpath(QFileInfo(file).path());
            QFile f(tree.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString data = tree.filePath("home/.local/share");
        // data stands for the user's data folder inside the tree, so an installed layout puts its
        // database there.
        const ProgramPlaces places = ProgramPlaces::find(tree.filePath(executableFolder), data);
        QCOMPARE(places.installed, installed);
        QCOMPARE(places.programPath, tree.filePath(programPath));
        // Installed: the database goes under the data folder in kx-data, and the schema comes from
        // share. Otherwise the database lies beside the program files and no schema is given.
        if (installed) {
            QCOMPARE(places.databaseFile, data + "/kx-data/KRVbase.fb");
            QCOMPARE(places.databaseSchema, tree.filePath("share/kx-data/schema.sql"));
        } else {
            QCOMPARE(places.databaseFile, tree.filePath(programPath + "KRVbase.fb"));
            QVERIFY(places.databaseSchema.isEmpty());
        }
    }

    // A database placed elsewhere (the user's data folder, --database): made from the schema at
    // start-up only when a schema is given, otherwise reported and never made.
    void databaseElsewhereIsMadeOnlyFromAGivenSchema_data() {
        QTest::addColumn<bool>("withSchema");
        QTest::newRow("installed: made at first start") << true;
        QTest::newRow("--database: must exist") << false;
    }

    // The error sink captures a local list by reference, so it must be cleared before errors goes
    // out of scope.
    void databaseElsewhereIsMadeOnlyFromAGivenSchema() {
        QFETCH(bool, withSchema);
        QStringList errors;
        KxApplication::setErrorSink([&errors](const QString &m) { errors << m; });
        ProgramFolder folder;
        QTemporaryDir data;
        const QString file = data.filePath("kx-data/KRVbase.fb");
        {
            // The fourth and fifth fields are the database file and the schema path; an empty
            // schema stands for a --database start.
            TMainUniKXForm window(MainWindowPlaces{
                folder.path(), folder.settingsFile(), std::make_shared<FixedSpreadsheetProbe>(false, false),
                file, withSchema ? KX_SOURCE_DIR "/store/schema.sql" : ""});
            window.show();
            if (withSchema) {
                QTRY_VERIFY_WITH_TIMEOUT(window.startupComplete(), 120000);
                QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
                QCOMPARE(window.database()->file(), file);
            } else {
                // Without a schema exactly one error names the missing file, and start-up never
                // completes.
                QTRY_COMPARE(errors.size(), 1);
                QVERIFY2(errors.first().contains(file), qPrintable(errors.first()));
                QVERIFY(!window.startupComplete());
            }
        }
        // Clears the sink before the end of the test, since the lambda refers to the local errors
        // list.
        KxApplication::setErrorSink({});
        // The file exists only when it could be made from the schema.
        QCOMPARE(QFile::exists(file), withSchema);
    }

    // The title is a name and the version, the same in every language.
    void titleShowsTheVersionInEveryLanguage() {
        ProgramFolder folder;
        TMainUniKXForm window(MainWindowPlaces{folder.path(), folder.settingsFile(),
                                               std::make_shared<FixedSpreadsheetProbe>(false, false)});
        window.show();
        QTRY_VERIFY(window.startupComplete());
        LanguageEngine *languages = window.languageEngine();
        // Six languages are expected. The loop runs from the last down to position 0, and the
        // title must stay identical in each.
        QCOMPARE(languages->languageCount(), 6);
        for (int position = languages->languageCount() - 1; position >= 0; --position) {
            languages->setCurrentLanguage(position);
            QCOMPARE(window.windowTitle(), QStringLiteral("KORVAT S. A.   v." KX_VERSION));
        }
    }
};

// Makes a main function that creates the application and runs every private slot.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
