/*
 * Runs imports end to end and checks what they leave behind. Most tests start a KxSimulator with
 * chosen data or a chosen fault, build the main window on a fresh ProgramFolder and press the
 * connect button. They then check the modal windows, the window's fields and the database rows.
 * ModalWatcher polls for the dialogs an import opens, records what they show and accepts them, so
 * the blocking ButtonConnectClick call can return. Errors from KxApplication's error sink collect
 * in errors_, which init empties before each test. initTestCase must run first: it sets the
 * runtime folder and creates the FTDI event delivery that cleanupTestCase destroys.
 */
#include "Database.h"
#include "DeviceTable.h"
#include "FTDIthread.h"
#include "FixedSpreadsheetProbe.h"
#include "ImportSummary.h"
#include "KxApplication.h"
#include "KxGrid.h"
#include "KxSimulator.h"
#include "ListsController.h"
#include "LocalTimeZone.h"
#include "MainUniKX.h"
#include "ProgramFolder.h"
#include "SqlListModel.h"
#include "TestDatabase.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

// Closes the modal windows that an import opens, keeping the name and the texts of each.
class ModalWatcher : public QObject {
public:
    // One record per dialog: its objectName, the text of every QLabel and QPlainTextEdit inside
    // it, and the row count of its first QTableWidget. rows stays -1 when the dialog has no table.
    struct Seen {
        QString window;
        QStringList texts;
        int rows = -1;
    };
    QList<Seen> seen;

    // The 20 ms timer starts at construction, so the watcher must exist before the call that opens
    // a dialog. The dialog's exec runs a nested event loop in the same thread, and the timer keeps
    // firing inside it.
    ModalWatcher() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &ModalWatcher::closeModal);
        timer_.start();
    }
    QStringList windows() const {
        QStringList names;
        for (const Seen &s : seen)
            names << s.window;
        return names;
    }

private:
    // Only a QDialog is handled; any other active modal widget is left open. Accepting rather than
    // closing lets the code that opened the dialog carry on as if the user had confirmed it.
    void closeModal() {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        Seen s{dialog->objectName(), {}, -1};
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            s.texts << label->text();
        for (const QPlainTextEdit *edit : dialog->findChildren<QPlainTextEdit *>())
            s.texts << edit->toPlainText();
        if (const auto *grid = dialog->findChild<QTableWidget *>())
            s.rows = grid->rowCount();
        seen << s;
        dialog->accept();
    }
    QTimer timer_;
};

// START end to end: the real main window offscreen, the real database file and a simulated KX
// device on a pseudo-terminal, offered as a virtual bridge in a private runtime folder.
class TestImport : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    QStringList errors_;

    // Two objects with three results in all, which is where the summary figures "2 (...)" and "3
    // (...)" come from. The first SimResult field lands in WYNIKI.DANE3 and the last in DANE2:
    // result 258 is looked for with DANE3 = 258 and DANE2 = 390. The accented name checks that
    // UTF-8 text reaches OBIEKTY unchanged.
    static SimData herd() {
        SimData data;
        SimObject a;
        a.index = 3;
        a.name = "Krasula";
        a.results << SimResult{258, QDateTime(QDate(2020, 6, 15), QTime(13, 45, 30)), 390}
                  << SimResult{259, QDateTime(QDate(2020, 6, 16), QTime(8, 0, 0)), 402};
        SimObject b;
        b.index = 7;
        b.name = QString::fromUtf8("Łaciata");
        b.results << SimResult{300, QDateTime(QDate(2021, 1, 2), QTime(6, 30, 0)), -5};
        data.objects << a << b;
        return data;
    }

    // The returned pointer owns the simulator. Resetting it destroys the device, as the unplug
    // test does before starting another one with the same options.
    std::unique_ptr<KxSimulator> device(SimFault fault = SimFault::None, char kind = '2') {
        SimOptions options;
        options.serial = "PP4711";
        options.kindCharacter = kind;
        options.data = herd();
        options.fault = fault;
        return device(options);
    }

    static std::unique_ptr<KxSimulator> device(const SimOptions &options) {
        auto simulator = std::make_unique<KxSimulator>(options);
        QString error;
        // A simulator that cannot start aborts the whole run through qFatal instead of failing a
        // single test.
        if (!simulator->start(&error))
            qFatal("simulator: %s", qPrintable(error));
        return simulator;
    }

    std::unique_ptr<TMainUniKXForm> start(const ProgramFolder &folder) {
        auto w = std::make_unique<TMainUniKXForm>(MainWindowPlaces{
            folder.path(), folder.settingsFile(), std::make_shared<FixedSpreadsheetProbe>(false, false)});
        w->show();
        // Waits up to 10 s for start-up. On timeout the run aborts and prints the errors gathered
        // so far, because nothing after it could be checked.
        if (!QTest::qWaitFor([&] { return w->startupComplete(); }, 10000))
            qFatal("start-up did not complete: %s", qPrintable(errors_.join('\n')));
        return w;
    }

    // Returns the first column of the first row, or -1 when there is none. While
    // lists()->objects() is null, the query runs on a default QSqlDatabase, which has no driver,
    // so exec fails and the result is also -1.
    static int count(TMainUniKXForm &w, const QString &sql) {
        QSqlQuery q(w.lists()->objects() ? QSqlDatabase::database("FDConnection1") : QSqlDatabase());
        q.exec(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }

    static QString label(TMainUniKXForm &w, const char *name) { return w.findChild<QLabel *>(name)->text(); }

    static SimOptions generatedDevice(int objects, int results, SimFault fault = SimFault::None) {
        SimOptions options;
        options.serial = "PP4711";
        options.kindCharacter = '2';
        options.data = SimData::generate(objects, results, 5);
        options.fault = fault;
        return options;
    }

    // Reads one number from the database file through a connection of its own, after the
    // window has closed its database.
    static int countInFile(const QString &file, const QString &sql) {
        Database database(QStringLiteral("readBack"));
        database.open(file);
        QSqlQuery q(database.connection());
        q.exec(sql);
        const int value = q.next() ? q.value(0).toInt() : -1;
        // The result set is released before the Database object goes out of scope along with its
        // connection.
        q.finish();
        return value;
    }

private slots:
    void initTestCase() {
        // Must be set before any window or simulator starts, because the simulated device is
        // offered in this private runtime folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        // The sink is installed once for the whole run; each message is appended to errors_, which
        // init clears per test.
        KxApplication::setErrorSink([this](const QString &m) { errors_ << m; });
        ftdiEventDeliveryCreate();
    }
    void cleanupTestCase() { ftdiEventDeliveryDestroy(); }
    void init() { errors_.clear(); }

    void goodImportStoresAndShowsAndASecondAddsNothing() {
        ProgramFolder folder;
        auto sim = device();
        auto w = start(folder);
        ModalWatcher modal;
        w->ButtonConnectClick();
        // Errors are checked first, so a failed import reports its own messages rather than a
        // mismatched window list.
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        // What came in, shown once the import is over.
        QCOMPARE(modal.windows(), QStringList{"ImportSummaryForm"});
        QVERIFY(modal.seen[0].texts.contains("Import complete"));
        QVERIFY(modal.seen[0].texts.contains("2 (2 new, 0 already known)"));
        QVERIFY(modal.seen[0].texts.contains("3 (3 new, 0 already stored)"));
        QCOMPARE(w->data().RodzajZwierzaka, 6);
        QVERIFY(w->data().FlagaJest);
        QCOMPARE(w->devices()->currentIdDev(), 6);
        // Both herd objects are stored under device row 6, and all three results are stored.
        QCOMPARE(count(*w, "select count(*) from OBIEKTY where IDDEV = 6"), 2);
        QCOMPARE(count(*w, "select count(*) from WYNIKI"), 3);
        QCOMPARE(count(*w, "select count(*) from WYNIKI where DANE3 = 258 and DANE2 = 390 and "
                           "DATACZAS = '2020-06-15 13:45:30'"),
                 1);
        QCOMPARE(count(*w, "select count(*) from OBIEKTY where NAZWA_DEV = '\u0141aciata' and IDO_INDEV = 7"),
                 1);
        QCOMPARE(w->objectGrid()->model()->rowCount(), 2);
        QVERIFY(w->resultGrid()->model()->rowCount() > 0);
        QCOMPARE(label(*w, "LabSN").left(2), QString("KX"));
        QCOMPARE(label(*w, "LabNazwa"), QString("KX detector"));
        QVERIFY(!w->findChild<QWidget *>("ProgresForm")->isVisible());
        w->Timer1Timer(); // the labels stay while the device identified itself
        QCOMPARE(label(*w, "LabNazwa"), QString("KX detector"));

        // the user's marks and comments survive a second import, which adds nothing
        QSqlQuery q(QSqlDatabase::database("FDConnection1"));
        q.exec("update WYNIKI set REZI1 = 1, REZC = 'checked' where DANE3 = 259");
        q.exec("update OBIEKTY set REZI2 = 1, OPIS = 'barn 2' where IDO_INDEV = 3");
        w->ButtonConnectClick();
        QCOMPARE(count(*w, "select count(*) from OBIEKTY"), 2);
        QCOMPARE(count(*w, "select count(*) from WYNIKI"), 3);
        QCOMPARE(count(*w, "select count(*) from WYNIKI where REZI1 = 1 and REZC = 'checked'"), 1);
        QCOMPARE(count(*w, "select count(*) from OBIEKTY where REZI2 = 1 and OPIS = 'barn 2'"), 1);
        QVERIFY(errors_.isEmpty());
        // The second import shows a summary again, this time with every object and result counted
        // as already present.
        QCOMPARE(modal.windows(), (QStringList{"ImportSummaryForm", "ImportSummaryForm"}));
        QVERIFY(modal.seen[1].texts.contains("2 (0 new, 2 already known)"));
        QVERIFY(modal.seen[1].texts.contains("3 (0 new, 3 already stored)"));

        // Both imports are kept and listed from the main window.
        QCOMPARE(count(*w, "select count(*) from IMPORTY where NUMER_SER starting with 'KX' and STAN = 0"),
                 2);
        w->findChild<QPushButton *>("btnImports")->click();
        QCOMPARE(modal.windows().last(), QString("ImportHistoryForm"));
        QCOMPARE(modal.seen.last().rows, 2);
    }

    // The close button during an import: the import stops before the next object, what it
    // received is stored, then the window closes as usual (settings saved, database closed).
    void closingTheWindowDuringAnImport() {
        ProgramFolder folder;
        auto sim = device(generatedDevice(6, 3));
        auto w = start(folder);
        // The settings file is deleted so that its presence afterwards shows the close saved the
        // settings again.
        QFile::remove(folder.settingsFile());
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, this, [&] {
            // Closes the window part-way through, once the import is running and the progress bar
            // reads 80. The timer is stopped first so close is called only once.
            if (w->importRunning() && w->findChild<QProgressBar *>("ProgressBar1")->value() == 80) {
                closer.stop();
                w->close();
            }
        });
        closer.start();
        ModalWatcher modal;
        w->ButtonConnectClick();
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 10000);
        // The summary is kept, but nothing waits for the user while the program closes.
        QVERIFY(modal.seen.isEmpty());
        // Read through a separate connection, because the closed window has already closed its own
        // database.
        QCOMPARE(countInFile(folder.database(), "select STAN from IMPORTY"),
                 int(ImportSummary::Outcome::Stopped));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QVERIFY(QFile::exists(folder.settingsFile()));
        QVERIFY(!w->database()->connection().isOpen());
        const int objects = countInFile(folder.database(), "select count(*) from OBIEKTY");
        // The import stops between objects, so 1 to 5 of the 6 objects are stored, each with all 3
        // of its results. For example, 4 objects mean 12 results.
        QVERIFY2(objects >= 1 && objects < 6, qPrintable(QString::number(objects)));
        QCOMPARE(countInFile(folder.database(), "select count(*) from WYNIKI"), 3 * objects);
    }

    // The cable pulled in the middle of the second object's results: the whole records received
    // are stored, the user reads that the connection was lost and how many animals came whole,
    // and the next import finishes the rest without storing anything twice.
    void unplugKeepsWhatArrivedAndALaterImportFinishes() {
        ProgramFolder folder;
        // Three objects of 40 results each, broken off inside the second object's results. The
        // test expects 40 + 21 results: all of the first object plus 21 whole records of the
        // second. Both objects are stored, yet the label reports only 1 animal downloaded
        // completely.
        SimOptions options = generatedDevice(3, 40, SimFault::DisconnectInResults);
        auto sim = device(options);
        auto w = start(folder);
        ModalWatcher modal;
        w->ButtonConnectClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(modal.windows(), QStringList{"ImportSummaryForm"});
        QVERIFY(modal.seen[0].texts.contains("Broken off: the device stopped answering"));
        QVERIFY(modal.seen[0].texts.contains("2 (2 new, 0 already known)"));
        QCOMPARE(count(*w, "select count(*) from OBIEKTY"), 2);
        QCOMPARE(count(*w, "select count(*) from WYNIKI"), 40 + 21);
        QCOMPARE(label(*w, "LabLost"),
                 QString("Connection to the device lost. Animals downloaded completely: 1"));
        // After the loss, FlagaJest is false and Timer1Timer blanks LabSN. The current device row
        // and the object list stay as the import left them.
        QVERIFY(!w->data().FlagaJest);
        w->Timer1Timer();
        QCOMPARE(label(*w, "LabSN"), QString(" "));
        QCOMPARE(w->devices()->currentIdDev(), 6);
        QCOMPARE(w->objectGrid()->model()->rowCount(), 2);

        // The faulty device is destroyed before a healthy one with the same data starts. The
        // totals must reach exactly 3 objects and 120 results, so nothing from the broken import
        // is stored twice.
        sim.reset();
        options.fault = SimFault::None;
        sim = device(options);
        w->ButtonConnectClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(count(*w, "select count(*) from OBIEKTY"), 3);
        QCOMPARE(count(*w, "select count(*) from WYNIKI"), 3 * 40);
        QVERIFY(w->data().FlagaJest);
    }

    // The device's clock knows no time zone: what it sent is stored and listed as sent, also in
    // the spring gap and the repeated autumn hour of a daylight-saving zone.
    void wallClockTimesArriveAsSentInADaylightSavingZone() {
        // The results are built with Qt::UTC so their clock values are not shifted on the way to
        // the device. In Europe/Warsaw, 02:30 on 28 March 2021 falls in the spring gap, and 02:30
        // on 31 October 2021 happens twice.
        const LocalTimeZone warsaw("Europe/Warsaw");
        ProgramFolder folder;
        SimOptions options = generatedDevice(0, 0);
        SimObject object;
        object.index = 1;
        object.name = "Zima";
        object.results << SimResult{1, QDateTime(QDate(2021, 3, 28), QTime(2, 30), Qt::UTC), 10}
                       << SimResult{2, QDateTime(QDate(2021, 10, 31), QTime(2, 30), Qt::UTC), 20};
        options.data.objects = {object};
        auto sim = device(options);
        auto w = start(folder);
        ModalWatcher modal;
        w->ButtonConnectClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        // Each time is stored as the same wall-clock text the device sent.
        QCOMPARE(count(*w, "select count(*) from WYNIKI where DATACZAS = '2021-03-28 02:30:00'"), 1);
        QCOMPARE(count(*w, "select count(*) from WYNIKI where DATACZAS = '2021-10-31 02:30:00'"), 1);
        SqlListModel *results = w->lists()->results();
        QCOMPARE(results->rowCount(), 2);
        QStringList shown;
        for (int r = 0; r < 2; ++r)
            shown << results->index(r, results->columnOf("DATACZAS")).data().toString();
        // Sorted because the list's row order is not what is being checked, only the dd.MM.yyyy
        // hh:mm text of each date.
        shown.sort();
        QCOMPARE(shown, (QStringList{"28.03.2021 02:30", "31.10.2021 02:30"}));
    }

    // The fault is carried as an int and cast back to SimFault in the test. ConnectionForm is
    // expected when the device never identified itself, and ImportSummaryForm when the transfer
    // had started. kindAfter shows whether identification changed RodzajZwierzaka from 5 to 6.
    // Every row expects 0 objects stored.
    void failuresLeaveWhatWasStoredAndTheProgramWorking_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("withDevice");
        QTest::addColumn<int>("objectsStored");
        QTest::addColumn<int>("kindAfter");
        QTest::addColumn<QString>("windowShown");
        QTest::newRow("no bridge") << int(SimFault::None) << false << 0 << 5 << "ConnectionForm";
        QTest::newRow("silence") << int(SimFault::Silent) << true << 0 << 5 << "ConnectionForm";
        QTest::newRow("wrong identification")
            << int(SimFault::WrongIdentification) << true << 0 << 5 << "ConnectionForm";
        QTest::newRow("list without *")
            << int(SimFault::ListWithoutEnd) << true << 0 << 6 << "ImportSummaryForm";
        QTest::newRow("* and CR") << int(SimFault::ListTrailingBytes) << true << 0 << 6
                                  << "ImportSummaryForm";
        QTest::newRow("disconnect in the middle")
            << int(SimFault::Disconnect) << true << 0 << 6 << "ImportSummaryForm";
    }

    void failuresLeaveWhatWasStoredAndTheProgramWorking() {
        QFETCH(int, fault);
        QFETCH(bool, withDevice);
        QFETCH(int, objectsStored);
        QFETCH(int, kindAfter);
        QFETCH(QString, windowShown);
        ProgramFolder folder;
        std::unique_ptr<KxSimulator> sim;
        if (withDevice)
            sim = device(SimFault(fault));
        auto w = start(folder);
        ModalWatcher modal;
        w->ButtonConnectClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        // Without a device, why; with one that identified itself, what came in.
        QCOMPARE(modal.windows(), QStringList{windowShown});
        if (fault == int(SimFault::Silent))
            QVERIFY(modal.seen[0].texts.join('\n').contains(sim->ttyPath()));
        // An IMPORTY row exists only when the import got far enough to show a summary.
        QCOMPARE(count(*w, "select count(*) from IMPORTY"), windowShown == "ImportSummaryForm" ? 1 : 0);
        QCOMPARE(w->data().RodzajZwierzaka, kindAfter);
        QVERIFY(!w->findChild<QWidget *>("ProgresForm")->isVisible());
        QCOMPARE(count(*w, "select count(*) from OBIEKTY"), objectsStored);
        QVERIFY(!w->data().FlagaJest);
        w->Timer1Timer();
        QCOMPARE(label(*w, "LabSN"), QString(" "));
        // the device row was not moved and the program keeps working
        QCOMPARE(w->devices()->currentIdDev(), 5);
        w->JvBitB_PTClick();
        QCOMPARE(w->devices()->currentIdDev(), 7);
        QVERIFY(errors_.isEmpty());
    }
};

QTEST_MAIN(TestImport)
#include "tst_import.moc"
