/*
 * Drives the real main window, TMainUniKXForm, against databases on a Firebird server, while a
 * separate Database connection opened under a fresh UUID name plays the program on another
 * computer and reads or writes committed rows beside it. The helper start builds MainWindowPlaces,
 * shows the window and waits until start-up completes or an error arrives in errors_; answer
 * scripts the password question; count and execute open their own connection for each call.
 * initTestCase must run first: it skips the whole run without a server, sends every error into
 * errors_ and creates the event delivery that cleanupTestCase destroys. The tests that stop a
 * server start one of their own with startOwn, so server_ stays up for the others.
 */
#include "ChartWindow.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "DatabaseSettingsDialog.h"
#include "DialogCloser.h"
#include "FTDIthread.h"
#include "FixedSpreadsheetProbe.h"
#include "KxApplication.h"
#include "KxError.h"
#include "KxGrid.h"
#include "KxSimulator.h"
#include "ListsController.h"
#include "MainUniKX.h"
#include "PasswordStore.h"
#include "ProgramFolder.h"
#include "ReportCommands.h"
#include "ServerConnectionWatch.h"
#include "SqlRun.h"
#include "TestServer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScatterSeries>
#include <QSpinBox>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

#include <sys/stat.h>

// The real main window on a database of the tests' Firebird server, beside a second connection
// that stands for the program on another computer.
class TestServerWindow : public QObject {
    Q_OBJECT

    TestServer server_;
    // Set as XDG_RUNTIME_DIR in initTestCase, so it stays the same for every window made during
    // the run.
    QTemporaryDir runtime_;
    // Every message given to the application's error sink during one test, in order; init empties
    // it, and the tests count and read it in place of message boxes.
    QStringList errors_;

    // Builds a simulated device with objects numbered 1 to objects, each holding three results:
    // value 100*i+r, taken on day i of February 2024 at 6:0r, with 380+r as the third field. For
    // example, device(5) holds 5 objects and 15 results, the totals the import test expects in
    // OBIEKTY and WYNIKI. A simulator that fails to start ends the whole run through qFatal, not
    // just one test.
    std::unique_ptr<KxSimulator> device(int objects) {
        SimOptions options;
        options.serial = "PP4712";
        options.kindCharacter = '1';
        for (int i = 1; i <= objects; ++i) {
            SimObject object;
            object.index = i;
            object.name = QString("Krowa %1").arg(i);
            for (int r = 0; r < 3; ++r)
                object.results << SimResult{100 * i + r, QDateTime(QDate(2024, 2, i), QTime(6, r)),
                                            int16_t(380 + r)};
            options.data.objects << object;
        }
        auto simulator = std::make_unique<KxSimulator>(options);
        QString error;
        if (!simulator->start(&error))
            qFatal("simulator: %s", qPrintable(error));
        return simulator;
    }

    // The wait ends after 20 seconds when start-up neither completes nor reports an error; that
    // only warns, so every caller checks startupComplete itself. An empty target leaves
    // commandLineDatabase unset, and the window then takes its database from the settings file.
    std::unique_ptr<TMainUniKXForm> start(const ProgramFolder &folder, std::optional<DatabaseTarget> target,
                                          ServerLogin::AskPassword ask) {
        MainWindowPlaces places{folder.path(), folder.settingsFile(),
                                std::make_shared<FixedSpreadsheetProbe>(false, false)};
        places.commandLineDatabase = std::move(target);
        places.askPassword = std::move(ask);
        auto w = std::make_unique<TMainUniKXForm>(places);
        w->show();
        if (!QTest::qWaitFor([&] { return w->startupComplete() || !errors_.isEmpty(); }, 20000))
            qWarning("start-up neither completed nor failed");
        return w;
    }

    // Each call records its problem text, when problems is given, and hands out the next password
    // from the captured list; once the list is empty it returns nullopt, the same as a cancelled
    // question. The lambda is mutable because takeFirst uses up its own copy of the list. With
    // {"wrong", pw} the first call returns "wrong", the second pw and any later one nullopt.
    ServerLogin::AskPassword answer(QStringList passwords, QStringList *problems = nullptr,
                                    bool remember = false) {
        return [passwords, problems, remember](const DatabaseTarget &, const QString &problem,
                                               bool &rememberChoice) mutable -> std::optional<QString> {
            if (problems)
                *problems << problem;
            if (passwords.isEmpty())
                return std::nullopt;
            // rememberChoice is set only when a password is returned; a cancelled question leaves
            // it as the caller had it.
            rememberChoice = remember;
            return passwords.takeFirst();
        };
    }

    // A new connection name on each call keeps this connection apart from the window's, so the
    // value is what is committed on the server and not what the window holds. The result is the
    // first column of the first row, or -1 when there is no row.
    int count(const DatabaseTarget &target, const QString &sql) {
        Database other(QUuid::createUuid().toString(QUuid::Id128));
        other.open(target, server_.password());
        int value = -1;
        SqlRun::committed(other.connection(), [&] {
            QSqlQuery query(other.connection());
            SqlRun::exec(query, sql);
            value = query.next() ? query.value(0).toInt() : -1;
            // Ends the result set inside the lambda, before SqlRun::committed ends the
            // transaction.
            query.finish();
        });
        return value;
    }

    // All statements run in order on one query within a single SqlRun::committed call. The window
    // sees the rows only when it reads its lists again, either through ReloadObjects or through
    // its own reconnection.
    void execute(const DatabaseTarget &target, const QStringList &statements) {
        Database other(QUuid::createUuid().toString(QUuid::Id128));
        other.open(target, server_.password());
        SqlRun::committed(other.connection(), [&] {
            QSqlQuery query(other.connection());
            for (const QString &statement : statements)
                SqlRun::exec(query, statement);
            query.finish();
        });
    }

    // For example, insertObject(3, "Zorza") gives values (3, 5, 3, 'Zorza', 0): the same number
    // goes into IDOB and IDO_INDEV, and REZI2 starts at 0.
    static QString insertObject(int idob, const QString &name) {
        return QString("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) values (%1, 5, %1, "
                       "'%2', 0)")
            .arg(idob)
            .arg(name);
    }

    // Answers every question with that server's password. The lambda holds server by reference and
    // is given to the window, so the server must live at least as long as the window.
    std::unique_ptr<TMainUniKXForm> startOn(const ProgramFolder &folder, const TestServer &server,
                                            const DatabaseTarget &target) {
        return start(folder, target, [&server](const DatabaseTarget &, const QString &, bool &) {
            return std::optional<QString>(server.password());
        });
    }

private slots:
    // Runs once before every test. Without the server the whole class is skipped, not failed.
    void initTestCase() {
        if (!server_.available())
            QSKIP("the tests' Firebird server is not running (it is started by ctest)");
        // The import's summary window is closed as it opens; this test is about the server.
        acceptDialogsAsTheyOpen(this, "ImportSummaryForm");
        // Set before any window is made, so every window in this run uses the same runtime folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        // Errors go to errors_ and not to a message box, so a test can count them without
        // stopping.
        KxApplication::setErrorSink([this](const QString &m) { errors_ << m; });
        // Paired with ftdiEventDeliveryDestroy in cleanupTestCase; it stays in place across all
        // the tests.
        ftdiEventDeliveryCreate();
    }
    void cleanupTestCase() { ftdiEventDeliveryDestroy(); }
    void init() { errors_.clear(); }

    // Three starts on one database: a refused password and then the right one with remember set, a
    // start that finds the stored password, and a start whose question is cancelled.
    void passwordAskedAgainAfterARefusalAndRememberedWhenAsked() {
        ProgramFolder folder;
        const DatabaseTarget target = server_.newDatabase();
        QStringList problems;
        {
            auto w = start(folder, target, answer({"wrong", server_.password()}, &problems, true));
            QVERIFY2(w->startupComplete(), qPrintable(errors_.join('\n')));
            QVERIFY(w->database()->isServer());
        }
        // The first question comes with an empty problem text; the second comes after "wrong" was
        // refused and says so.
        QCOMPARE(problems.size(), 2);
        QVERIFY(problems[0].isEmpty());
        QVERIFY2(problems[1].contains("refused the user name"), qPrintable(problems[1]));

        // Remembered in a file of the user's alone; the next start asks nothing.
        const QString passwordFile = PasswordStore::besideSettings(folder.settingsFile());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(passwordFile).constData(), &st), 0);
        // Permission bits 0600 mean that only the owner may read and write the file.
        QCOMPARE(st.st_mode & 0777, 0600u);
        problems.clear();
        {
            auto w = start(folder, target, answer({}, &problems));
            QVERIFY2(w->startupComplete(), qPrintable(errors_.join('\n')));
        }
        // No question at all: the password stored by the first start opened the database.
        QVERIFY(problems.isEmpty());

        // Cancelling the question leaves the window open without a database, saying why; the
        // start-up runs again once the database window is confirmed.
        QFile::remove(passwordFile);
        QString given;
        // Returns nullopt while given is empty, the same as cancelling. given is captured by
        // reference, so filling it later changes the next answer the same window gets.
        auto w = start(folder, target, [&](const DatabaseTarget &, const QString &, bool &) {
            return given.isEmpty() ? std::nullopt : std::optional<QString>(given);
        });
        QVERIFY(!w->startupComplete());
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains("No password was given"), qPrintable(errors_[0]));
        QVERIFY(!w->findChild<QWidget *>("ButtonConnect")->isEnabled());
        QVERIFY(w->findChild<QAction *>("actDatabase")->isEnabled());
        given = server_.password();
        // Runs start-up again, and this time the question receives the right password.
        w->databaseChosen();
        QVERIFY(w->startupComplete());
        QVERIFY(w->findChild<QWidget *>("ButtonConnect")->isEnabled());
    }

    // Firebird's ISC_PASSWORD opens the server without a question and is not written down; a
    // refused one leads to the question, which says why.
    void environmentPasswordIsTriedFirst_data() {
        QTest::addColumn<bool>("right");
        QTest::newRow("right") << true;
        QTest::newRow("refused") << false;
    }
    // ISC_PASSWORD is set only around start and removed at once, so no later test inherits it.
    // With "wrong" the single scripted right password answers the question that follows.
    void environmentPasswordIsTriedFirst() {
        QFETCH(bool, right);
        ProgramFolder folder;
        const DatabaseTarget target = server_.newDatabase();
        qputenv("ISC_PASSWORD", right ? server_.password().toUtf8() : QByteArray("wrong"));
        QStringList problems;
        auto w = start(folder, target, answer({server_.password()}, &problems));
        qunsetenv("ISC_PASSWORD");
        QVERIFY2(w->startupComplete(), qPrintable(errors_.join('\n')));
        if (right) {
            QVERIFY(problems.isEmpty());
        } else {
            QCOMPARE(problems.size(), 1);
            QVERIFY2(problems[0].contains("refused the user name"), qPrintable(problems[0]));
        }
        // Nothing is written in either case: answer leaves remember false, and the environment
        // password is never stored.
        QVERIFY(!QFile::exists(PasswordStore::besideSettings(folder.settingsFile())));
    }

    // Before the database is open, its stored language is not known: the question and the
    // failure speak the language last used on this computer.
    void serverFailureAtStartUpSpeaksTheLastLanguage() {
        ProgramFolder folder;
        // Saved before the window exists, so the texts below are expected in the language with
        // number 1 and not in English.
        DatabaseSettings::saveLastLanguage(folder.settingsFile(), 1); // Polski, the first file
        DatabaseTarget target = server_.newDatabase();
        QStringList problems;
        auto w = start(folder, target, answer({"wrong"}, &problems));
        QVERIFY(!w->startupComplete());
        // There are two questions, the first one and the one after "wrong". After them answer has
        // no password left, which leads to the single "no password" error.
        QCOMPARE(problems.size(), 2);
        QVERIFY2(problems[1].startsWith(QString::fromUtf8("Serwer bazy danych 127.0.0.1 odrzucił")),
                 qPrintable(problems[1]));
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].startsWith(QString::fromUtf8("Nie podano hasła")), qPrintable(errors_[0]));
    }

    void settingsWindowTestsTheConnectionAndTheProgramOpensTheChoice() {
        ProgramFolder folder;
        const DatabaseTarget target = server_.newDatabase();
        // With no target and an answer that gives nothing, this window opens the embedded database
        // that the settings choose when nothing is set.
        auto embedded = start(folder, std::nullopt, answer({}));
        QVERIFY2(embedded->startupComplete(), qPrintable(errors_.join('\n')));
        QVERIFY(!embedded->database()->isServer());

        DatabaseSettingsDialog dialog(*embedded->languageEngine(), folder.settingsFile());
        dialog.findChild<QAbstractButton *>("RadioServer")->click();
        dialog.findChild<QLineEdit *>("EditHost")->setText(target.host);
        dialog.findChild<QSpinBox *>("SpinPort")->setValue(target.port);
        dialog.findChild<QLineEdit *>("EditPath")->setText(target.path);
        dialog.findChild<QLineEdit *>("EditPassword")->setText("wrong");
        dialog.testConnection();
        QVERIFY2(dialog.resultText().contains("refused"), qPrintable(dialog.resultText()));
        dialog.findChild<QLineEdit *>("EditPassword")->setText(server_.password());
        dialog.testConnection();
        // A new database holds no objects, so the test reports 0.
        QCOMPARE(dialog.resultText(), QString("Connected. The database holds 0 animals."));
        dialog.findChild<QCheckBox *>("CheckRemember")->setChecked(true);
        dialog.accept();
        // The first window is destroyed before the saved settings are read and a second window
        // starts.
        embedded.reset();

        const DatabaseSettings saved = DatabaseSettings::load(folder.settingsFile());
        QCOMPARE(saved.target, target);
        // No target and no password to give: start-up can only complete if the settings chose the
        // server and the password remembered through CheckRemember is used.
        auto w = start(folder, std::nullopt, answer({}));
        QVERIFY2(w->startupComplete(), qPrintable(errors_.join('\n')));
        QCOMPARE(w->database()->file(), target.connectionString());
    }

    void marksReportExportAndChartWorkOnTheServer() {
        const DatabaseTarget target = server_.newDatabase();
        // Two objects, Krasula marked with REZI2 = 1 and Unmarked not, plus two results for object
        // 1 on 1 and 2 March 2021.
        execute(
            target,
            {"insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) values (1, 5, 1, 'Krasula', 1)",
             "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) values (2, 5, 2, 'Unmarked', 0)",
             "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values "
             "(1, '2021-03-01 10:00', 410, 1, 1)",
             "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values "
             "(1, '2021-03-02 10:00', 420, 2, 1)"});
        ProgramFolder folder;
        auto w = start(folder, target, answer({server_.password()}));
        QVERIFY2(w->startupComplete(), qPrintable(errors_.join('\n')));

        // Mark-all on the object list, seen by the other program; then back as it was.
        w->JvDBUGTempObjectsTitleBtnClick(0);
        QCOMPARE(count(target, "select count(*) from OBIEKTY where REZI2 = 1"), 2);
        w->JvDBUGTempObjectsTitleBtnClick(0);
        QCOMPARE(count(target, "select count(*) from OBIEKTY where REZI2 = 1"), 0);
        execute(target, {"update OBIEKTY set REZI2 = 1 where IDOB = 1"});
        w->ReloadObjects(QString());

        QTemporaryDir out;
        const QString pdf = out.filePath("report.pdf");
        // Takes the place of the save question: the PDF path is given only for a Pdf question, and
        // any other question gets an empty string.
        w->reportCommands()->setAskFileName([&](QWidget *, SaveQuestion &question) {
            return question.kind == SaveQuestion::Kind::Pdf ? pdf : QString();
        });
        w->btnExportPDFClick();
        QProcess text;
        // "-" sends pdftotext's text to standard output, which is read below.
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        // The report holds only the marked object; 02.03.2021 is its second result in
        // day.month.year form.
        QVERIFY2(content.contains("Krasula") && content.contains("02.03.2021") &&
                     !content.contains("Unmarked"),
                 qPrintable(content));

        const QString exported = out.filePath("data.txt");
        w->reportCommands()->setAskFileName([&](QWidget *, SaveQuestion &question) {
            // The question is changed to plain text before the path is returned.
            question.format = ExportFormat::Text;
            return question.kind == SaveQuestion::Kind::Data ? exported : QString();
        });
        w->btnExportDataClick();
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Krasula"));

        // The timer is set before actChartExecute so that, 300 ms later, it can read SeriesT's
        // point count and reject the chart window while that call runs. points stays -1 if it
        // never fires; 2 matches Krasula's two results.
        int points = -1;
        QTimer::singleShot(300, this, [&] {
            points = w->chart()->WykresForm()->SeriesT->count();
            w->chart()->WykresForm()->reject();
        });
        w->actChartExecute();
        QCOMPARE(points, 2);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }

    // Uses a server of its own because this test stops it halfway through.
    void importIsSeenByTheOtherProgramAndAServerGoneEndsItCleanly() {
        QTemporaryDir ownFolder;
        const TestServer own = TestServer::startOwn(ownFolder.filePath("server"));
        const DatabaseTarget target = own.newDatabase();
        ProgramFolder folder;
        // Five objects with three results each; the import should bring 15 rows into WYNIKI.
        auto sim = device(5);
        auto w = start(folder, target, [&](const DatabaseTarget &, const QString &, bool &) {
            return std::optional<QString>(own.password());
        });
        QVERIFY2(w->startupComplete(), qPrintable(errors_.join('\n')));

        // While the import runs, the server goes away once the first results are in.
        Database other(QUuid::createUuid().toString(QUuid::Id128));
        other.open(target, own.password());
        QTimer watch;
        bool stopped = false;
        // Checks every 20 ms, while the import keeps the event loop running, how many results are
        // committed. At the first one it closes its own connection and stops the server; stopped
        // keeps the check from acting twice.
        connect(&watch, &QTimer::timeout, this, [&] {
            if (stopped)
                return;
            int results = 0;
            SqlRun::committed(other.connection(), [&] {
                QSqlQuery query(other.connection());
                SqlRun::exec(query, "select count(*) from WYNIKI");
                results = query.next() ? query.value(0).toInt() : 0;
                query.finish();
            });
            if (results > 0) {
                stopped = true;
                other.close();
                own.stop();
            }
        });
        watch.start(20);
        // A KxError thrown out of the import is counted in errors_ like a sink message, so exactly
        // one report is expected whichever way it comes.
        try {
            w->ButtonConnectClick();
        } catch (const KxError &e) {
            errors_ << e.message();
        }
        watch.stop();
        QVERIFY(stopped);
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].startsWith("The connection to the database server was lost."),
                 qPrintable(errors_[0]));
        QVERIFY(!w->findChild<QWidget *>("ProgresForm")->isVisible());
        QVERIFY(w->findChild<QWidget *>("ButtonConnect")->isEnabled());

        // Back again: the list reloads without a word, shows what was committed, and a new import
        // completes what was missing.
        own.resume();
        errors_.clear();
        const int objectsBefore = count(target, "select count(*) from OBIEKTY");
        QVERIFY(objectsBefore >= 1 && objectsBefore < 5);
        w->ReloadObjects(QString());
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(w->objectGrid()->model()->rowCount(), objectsBefore);
        w->ButtonConnectClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(count(target, "select count(*) from OBIEKTY"), 5);
        QCOMPARE(count(target, "select count(*) from WYNIKI"), 15);
        QCOMPARE(w->objectGrid()->model()->rowCount(), 5);
    }

    // The server killed and started again while the program is idle: the window notices within a
    // check, keeps its rows read-only with a word in the status bar, connects again by itself and
    // reads the lists anew, without a click and without a message box.
    void anOutageIsNoticedAndRiddenOutWithoutAClick() {
        // Another server of its own; here it is stopped while no import runs.
        QTemporaryDir ownFolder;
        const TestServer own = TestServer::startOwn(ownFolder.filePath("server"));
        const DatabaseTarget target = own.newDatabase();
        execute(target, {insertObject(1, "Krasula"), insertObject(2, "Mucka")});
        ProgramFolder folder;
        auto w = startOn(folder, own, target);
        QVERIFY2(w->startupComplete(), qPrintable(errors_.join('\n')));
        ServerConnectionWatch *watch = w->connectionWatch();
        QVERIFY(watch);
        // Short checks and retry delays so the loss and the return are seen well within the waits
        // below.
        watch->setCheckInterval(100);
        watch->setRetryDelays(100, 800);
        QCOMPARE(w->objectGrid()->model()->rowCount(), 2);

        own.stop();
        QVERIFY(QTest::qWaitFor([&] { return watch->connectionLost(); }, 20000));
        auto *state = w->findChild<QLabel *>("LabelConnectionState");
        QVERIFY(state && state->isVisible());
        QVERIFY2(state->text().startsWith("Read-only"), qPrintable(state->text()));
        QVERIFY(!w->findChild<QWidget *>("ButtonConnect")->isEnabled());
        // Ordering while the server is away changes nothing and leaves the rows shown.
        w->JvDBUGTempObjectsTitleBtnClick(1);
        QCOMPARE(w->objectGrid()->model()->rowCount(), 2);
        QCOMPARE(w->lists()->objects()->value(0, "NAZWA_DEV").toString(), QString("Krasula"));

        own.resume();
        // Added by the other connection while the window is cut off; 3 rows prove the lists were
        // read again after reconnecting.
        execute(target, {insertObject(3, "Zorza")});
        QVERIFY(QTest::qWaitFor(
            [&] { return !watch->connectionLost() && w->objectGrid()->model()->rowCount() == 3; }, 30000));
        QVERIFY(w->findChild<QWidget *>("ButtonConnect")->isEnabled());
        QVERIFY2(state->text().contains("again"), qPrintable(state->text()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }

    // The server went and came back between two checks: the first import after it runs through on
    // a fresh connection instead of being broken off by the stale one.
    void theFirstImportAfterAnOutageRunsThrough() {
        QTemporaryDir ownFolder;
        const TestServer own = TestServer::startOwn(ownFolder.filePath("server"));
        const DatabaseTarget target = own.newDatabase();
        ProgramFolder folder;
        auto sim = device(3);
        auto w = startOn(folder, own, target);
        QVERIFY2(w->startupComplete(), qPrintable(errors_.join('\n')));
        // Stopped and resumed at once, before any check can run, so the window still holds its
        // stale connection when the import starts.
        own.stop();
        own.resume();
        w->ButtonConnectClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(count(target, "select count(*) from OBIEKTY"), 3);
        QCOMPARE(count(target, "select count(*) from WYNIKI"), 9);
        QCOMPARE(w->objectGrid()->model()->rowCount(), 3);
    }
};

// Makes a main function that creates the application and runs every private slot.
QTEST_MAIN(TestServerWindow)
#include "tst_serverwindow.moc"
