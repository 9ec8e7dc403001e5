/*
 * Checks how a server database is chosen and kept. ServerOption turns --server, --user and
 * ISC_USER into an optional DatabaseTarget, or throws KxError. DatabaseSettings and StoredLayout
 * write into one settings file without removing each other's values. PasswordStore keeps one
 * password per server database and user, in a file only its owner may read. Each test uses its own
 * temporary folder.
 */
#include "DatabaseSettings.h"
#include "KxError.h"
#include "PasswordStore.h"
#include "ServerOption.h"
#include "StoredLayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Where the program finds a server database: the command line, the [Database] group of the
// settings file and the remembered password.
class TestDatabaseSettings : public QObject {
    Q_OBJECT

private slots:
    void commandLineNamesAServer_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("host"); // empty: no server; "error": refused
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("user");
        QTest::newRow("none") << QStringList{} << "" << 0 << ""
                              << "";
        // A host before a colon with no port gives the default port 3050 and the user SYSDBA.
        QTest::newRow("host and path") << QStringList{"--server", "office:/srv/kx/KRVbase.fdb"} << "office"
                                       << 3050 << "/srv/kx/KRVbase.fdb"
                                       << "SYSDBA";
        QTest::newRow("port, alias, user")
            << QStringList{"--server", "10.0.0.5/3051:kx", "--user", "ANNA"} << "10.0.0.5" << 3051 << "kx"
            << "ANNA";
        // One letter before the colon is taken as a drive, not a host, so the option is refused.
        QTest::newRow("drive letter is no host") << QStringList{"--server", "C:/kx.fdb"} << "error" << 0 << ""
                                                 << "";
        // A port that is not a number and an empty path after the colon are both refused.
        QTest::newRow("port not a number") << QStringList{"--server", "office/x:kx"} << "error" << 0 << ""
                                           << "";
        QTest::newRow("no path") << QStringList{"--server", "office:"} << "error" << 0 << ""
                                 << "";
    }
    void commandLineNamesAServer() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, path);
        QFETCH(QString, user);
        QCommandLineParser parser;
        ServerOption::add(parser);
        // The parser takes the first list element as the program name, so KX_Data is put in front
        // of the options.
        QVERIFY(parser.parse(QStringList{"KX_Data"} + arguments));
        if (host == "error") {
            QVERIFY_THROWS_EXCEPTION(KxError, ServerOption::target(parser));
            return;
        }
        const std::optional<DatabaseTarget> target = ServerOption::target(parser);
        // Without --server there is no target at all, which the rows mark with an empty host.
        QCOMPARE(target.has_value(), !host.isEmpty());
        if (!target)
            return;
        QCOMPARE(target->host, host);
        QCOMPARE(target->port, port);
        QCOMPARE(target->path, path);
        QCOMPARE(target->user, user);
    }

    // Firebird's ISC_USER names the user when the command line does not.
    void environmentUserStandsInForAMissingUserOption_data() {
        QTest::addColumn<QStringList>("userOption");
        QTest::addColumn<QByteArray>("environmentUser"); // empty: not set
        QTest::addColumn<QString>("user");
        QTest::newRow("neither") << QStringList{} << QByteArray() << "SYSDBA";
        QTest::newRow("environment only") << QStringList{} << QByteArray("KX_PRACTICE") << "KX_PRACTICE";
        QTest::newRow("option wins") << QStringList{"--user", "ANNA"} << QByteArray("KX_PRACTICE") << "ANNA";
    }
    void environmentUserStandsInForAMissingUserOption() {
        QFETCH(QStringList, userOption);
        QFETCH(QByteArray, environmentUser);
        QFETCH(QString, user);
        // An empty column unsets ISC_USER so a value from the test's own environment cannot leak
        // in.
        if (environmentUser.isEmpty())
            qunsetenv("ISC_USER");
        else
            qputenv("ISC_USER", environmentUser);
        QCommandLineParser parser;
        ServerOption::add(parser);
        QVERIFY(parser.parse(QStringList{"KX_Data", "--server", "office:kx"} + userOption));
        const std::optional<DatabaseTarget> target = ServerOption::target(parser);
        // Unset before the checks below, which return early on failure, so no later test sees the
        // variable.
        qunsetenv("ISC_USER");
        QVERIFY(target);
        QCOMPARE(target->user, user);
    }

    void settingsKeepTheRestOfTheFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath("KorvaKX.cfp");
        // A missing file loads as the embedded database, not as a server.
        QCOMPARE(DatabaseSettings::load(file).target.isServer(), false); // no file: the embedded file
        StoredLayout layout;
        layout.leftPanelWidth = 333;
        // The layout is saved before and after the database settings, so each save must keep the
        // other's values in the file.
        QVERIFY(layout.save(file));
        DatabaseSettings settings;
        // office/3051:kx parses to host office, port 3051 and path kx; the user is then replaced
        // by ANNA.
        settings.target = DatabaseTarget::parse("office/3051:kx");
        settings.target.user = "ANNA";
        settings.rememberPassword = true;
        QVERIFY(settings.save(file));
        QVERIFY(layout.save(file));

        const DatabaseSettings loaded = DatabaseSettings::load(file);
        QCOMPARE(loaded.target, settings.target);
        QVERIFY(loaded.rememberPassword);
        QCOMPARE(StoredLayout::load(file).leftPanelWidth, 333);
    }

    void rememberedPasswordIsTheUsersAlone() {
        QTemporaryDir dir;
        // besideSettings derives the password file's place from the settings file's path.
        const PasswordStore store(PasswordStore::besideSettings(dir.filePath("KorvaKX.cfp")));
        DatabaseTarget target = DatabaseTarget::parse("office:/srv/kx/KRVbase.fdb");
        // Non-ASCII letters, a percent sign, an equals sign and a newline must all come back
        // unchanged.
        const QString password = QString::fromUtf8("zażółć 100% = tak\nnie");
        QVERIFY(!store.load(target));
        QVERIFY(store.save(target, password));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(store.file()).constData(), &st), 0);
        // Masking with 0777 keeps the permission bits; 0600 is read and write for the owner alone.
        QCOMPARE(st.st_mode & 0777, 0600u);
        QCOMPARE(store.load(target).value_or(QString()), password);

        DatabaseTarget otherUser = target;
        otherUser.user = "ANNA";
        QVERIFY(!store.load(otherUser)); // kept for one server database and user only
        QVERIFY(!store.load(DatabaseTarget::parse("office:/srv/kx/other.fdb")));

        // Group read turns the mode into 0640, and load then refuses the file.
        QFile::setPermissions(store.file(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QVERIFY(!store.load(target)); // a file others can read is not used
        store.forget();
        QVERIFY(!QFile::exists(store.file()));
    }
};

// The test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestDatabaseSettings)
#include "tst_databasesettings.moc"
