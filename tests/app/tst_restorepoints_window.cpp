/*
 * Checks restore points through the real main window and the real database file. Points must be
 * made before each import from a simulated device, and on request. The restore window must bring
 * back an earlier state, and a damaged point must be refused. Each test prepares a program folder
 * and starts the window, and start() replaces the restore-point messages and questions with
 * callbacks that record them in told_ and asked_. Database counts come from the main
 * "FDConnection1" connection and, for the file on disk, from a second connection that is opened
 * and closed inside one call. The FTDI event delivery is created once before all tests and
 * destroyed after them.
 */
#include "ConfigTable.h"
#include "Database.h"
#include "DialogCloser.h"
#include "FTDIthread.h"
#include "FixedSpreadsheetProbe.h"
#include "KxApplication.h"
#include "KxGrid.h"
#include "KxSimulator.h"
#include "LanguageEngine.h"
#include "ListsController.h"
#include "MainUniKX.h"
#include "ProgramFolder.h"
#include "RestorePointCommands.h"
#include "RestorePointsForm.h"

#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

// Restore points through the real main window offscreen: before every import from a simulated
// device, on request, and the restore window's way back, on the real database file.
class TestRestorePointsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    // Filled by the application error sink installed once in initTestCase and cleared before each
    // test.
    QStringList errors_;
    QStringList told_;
    QStringList asked_;

    // The device offers two objects: index 3 "Krasula" with one result, and index 7 "Mucka" with
    // none. Importing from it therefore adds 2 animals and 1 result. If the simulator cannot
    // start, the whole run stops.
    std::unique_ptr<KxSimulator> device() {
        SimOptions options;
        options.serial = "PP4711";
        options.kindCharacter = '1';
        SimObject a;
        a.index = 3;
        a.name = "Krasula";
        a.results << SimResult{258, QDateTime(QDate(2020, 6, 15), QTime(13, 45, 30)), 390};
        SimObject b;
        b.index = 7;
        b.name = "Mucka";
        options.data.objects << a << b;
        auto simulator = std::make_unique<KxSimulator>(options);
        QString error;
        if (!simulator->start(&error))
            qFatal("simulator: %s", qPrintable(error));
        return simulator;
    }

    // answer is the fixed reply to every confirmation question. Setting it to false makes each
    // restore decline unless a test replaces confirm later.
    std::unique_ptr<TMainUniKXForm> start(ProgramFolder &folder, bool answer = true) {
        auto w = std::make_unique<TMainUniKXForm>(MainWindowPlaces{
            folder.path(), folder.settingsFile(), std::make_shared<FixedSpreadsheetProbe>(false, false)});
        w->show();
        if (!QTest::qWaitFor([&] { return w->startupComplete(); }, 10000))
            qFatal("start-up did not complete: %s", qPrintable(errors_.join('\n')));
        w->restorePoints()->inform = [this](const QString &m) { told_ << m; };
        w->restorePoints()->confirm = [this, answer](const QString &q) {
            asked_ << q;
            return answer;
        };
        return w;
    }

    // The transaction is committed after the read, so no transaction stays open on the connection
    // the window itself uses. -1 means the query returned no row.
    static qint64 count(const QString &sql) {
        QSqlDatabase db = QSqlDatabase::database("FDConnection1");
        db.transaction();
        QSqlQuery q(db);
        q.exec(sql);
        const qint64 n = q.next() ? q.value(0).toLongLong() : -1;
        q.finish();
        db.commit();
        return n;
    }

    // Reads a count through a connection of its own, opened and closed here.
    static qint64 countFromSecond(const QString &file, const QString &sql) {
        qint64 n = -1;
        {
            Database second("second");
            second.open(file);
            QSqlQuery q(second.connection());
            q.exec(sql);
            n = q.next() ? q.value(0).toLongLong() : -1;
        }
        QSqlDatabase::removeDatabase("second");
        return n;
    }

    // Each animal is an unmarked object plus one result. gen_id(GEN_OBIEKTY_ID, 0) reads the
    // generator without advancing it, which links the result to the object inserted just before.
    // The day is written as '0%1', so the dates are valid only for 1 to 9 animals.
    static QStringList herd(int animals) {
        QStringList statements;
        for (int i = 1; i <= animals; ++i) {
            statements
                << QString(
                       "insert into OBIEKTY (IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) values (5, %1, 'Cow %1', 0)")
                       .arg(i);
            statements << QString("insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) "
                                  "values (gen_id(GEN_OBIEKTY_ID, 0), '2024-05-0%1 10:00', %1, %1, 0)")
                              .arg(i);
        }
        return statements;
    }

private slots:
    // The environment variable points the runtime directory at runtime_, a temporary directory
    // that exists only for this run.
    void initTestCase() {
        // The import's summary window is closed as it opens; this test is about restore points.
        acceptDialogsAsTheyOpen(this, "ImportSummaryForm");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        KxApplication::setErrorSink([this](const QString &m) { errors_ << m; });
        ftdiEventDeliveryCreate();
    }
    void cleanupTestCase() { ftdiEventDeliveryDestroy(); }
    void init() {
        errors_.clear();
        told_.clear();
        asked_.clear();
    }

    // herd(1) plus two objects from the device gives 3. The point holds the state before the
    // import, so it shows 1 animal and 1 result, not 3.
    void everyImportMakesARestorePointBeforeStoring() {
        ProgramFolder folder;
        folder.prepare(herd(1));
        auto sim = device();
        auto w = start(folder);
        w->ButtonConnectClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(count("select count(*) from OBIEKTY"), 3);

        const QList<RestorePoint> points = w->restorePoints()->points()->list();
        QCOMPARE(points.size(), 1);
        QCOMPARE(points[0].reason, RestorePoint::Reason::Import);
        QVERIFY2(points[0].device.startsWith("KX"), qPrintable(points[0].device));
        QCOMPARE(points[0].animals, 1);
        QCOMPARE(points[0].results, 1);
        // folder.path() ends with a separator, so "backups" is a folder directly inside the
        // program folder.
        QVERIFY(QFileInfo(points[0].file).absolutePath() == folder.path() + "backups");
        QVERIFY(told_.isEmpty());

        // The second import adds a second point. The list is newest first, and its first entry
        // shows the 3 animals stored by the first import.
        w->ButtonConnectClick();
        QCOMPARE(w->restorePoints()->points()->list().size(), 2);
        QCOMPARE(w->restorePoints()->points()->list().first().animals, 3);
    }

    void importGoesOnAfterTellingThatNoRestorePointCouldBeMade() {
        ProgramFolder folder;
        // A file where the backups folder belongs: no restore point can be written.
        QFile blocker(folder.path() + "backups");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto sim = device();
        auto w = start(folder);
        w->ButtonConnectClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(told_.size(), 1);
        QVERIFY2(told_[0].contains("The import goes on without a restore point."), qPrintable(told_[0]));
        // No prepare(), so the database starts empty, and the import alone brings in 2 objects and
        // Krasula's single result.
        QCOMPARE(count("select count(*) from OBIEKTY"), 2);
        QCOMPARE(count("select count(*) from WYNIKI"), 1);
        QCOMPARE(w->objectGrid()->model()->rowCount(), 2);
    }

    void restoreAsksOnceThenBringsBackTheStateAndReloads() {
        ProgramFolder folder;
        folder.prepare(herd(3));
        auto w = start(folder, false);
        w->actRestorePointExecute();
        // A point made on request reports its counts through inform, in the language it was made
        // in.
        QCOMPARE(told_, QStringList{"A restore point has been made (animals: 3, results: 3)."});
        QSqlQuery q(QSqlDatabase::database("FDConnection1"));
        q.exec("delete from WYNIKI");
        // Only the object with IDO_INDEV 1 and no results remain, so a successful restore is
        // visible as a return from 1 row to 3.
        q.exec("delete from OBIEKTY where IDO_INDEV > 1");
        w->ReloadObjects(QString());
        QCOMPARE(w->objectGrid()->model()->rowCount(), 1);

        // Declined: nothing changes.
        const RestorePoint point = w->restorePoints()->points()->list().first();
        // With confirm answering false, restore() returns false, the grid stays at 1 row, and no
        // extra point is made.
        QVERIFY(!w->restorePoints()->restore(point));
        QCOMPARE(asked_.size(), 1);
        QVERIFY2(asked_[0].contains("(animals: 3, results: 3)"), qPrintable(asked_[0]));
        QCOMPARE(w->objectGrid()->model()->rowCount(), 1);
        QCOMPARE(w->restorePoints()->points()->list().size(), 1);

        // Accepted from the window: one question, then the lists show the earlier state.
        w->restorePoints()->confirm = [this](const QString &question) {
            asked_ << question;
            return true;
        };
        // The user's language stays, although the restore point was made in English.
        w->languageEngine()->setCurrentLanguage(1);
        w->config()->setLanguage(1);
        TRestorePointsForm *form = w->restorePoints()->form();
        // actRestoreExecute runs the restore window and only returns once it has closed. This
        // timer picks the row and presses Restore from inside that window.
        QTimer::singleShot(0, form, [form] {
            QCOMPARE(form->gridRestorePoints->rowCount(), 1);
            form->setCurrentRow(0);
            form->btnRestore->click();
        });
        w->actRestoreExecute();
        QCOMPARE(asked_.size(), 2);
        QVERIFY(!form->isVisible());
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(w->objectGrid()->model()->rowCount(), 3);
        QVERIFY(w->resultGrid()->model()->rowCount() > 0);
        QCOMPARE(count("select count(*) from WYNIKI"), 3);
        // The second connection reads the database file itself, which shows the restored state is
        // on disk and not only in the window's lists.
        QCOMPARE(countFromSecond(folder.database(), "select count(*) from OBIEKTY"), 3);
        QVERIFY2(told_.last().startsWith("Przywrócono dane do stanu z"), qPrintable(told_.last()));
        QCOMPARE(w->languageEngine()->currentLanguage(), 1);
        // The LANG setting stays at 1 after the restore, although the restored data was saved
        // while the language was 0.
        QCOMPARE(count("select LANG from KONFIGURACJA"), 1);
        const QList<RestorePoint> after = w->restorePoints()->points()->list();
        QCOMPARE(after.size(), 2);
        // Before restoring, a BeforeRestore point saves the state being replaced, here the single
        // remaining animal.
        QCOMPARE(after.first().reason, RestorePoint::Reason::BeforeRestore);
        QCOMPARE(after.first().animals, 1);

        // The window's own command makes one more and lists it at the top.
        form->btnMakePoint->click();
        QCOMPARE(form->gridRestorePoints->rowCount(), 3);
        // Column 2 of the new top row shows 3 animals, the restored count.
        QCOMPARE(form->gridRestorePoints->item(0, 2)->text(), QString("3"));

        // The commands on the lists work on the reopened database.
        w->JvDBUGTempObjectsTitleBtnClick(1);
        QCOMPARE(w->objectGrid()->model()->rowCount(), 3);
    }

    void damagedRestorePointIsRefusedWithAClearMessage() {
        ProgramFolder folder;
        folder.prepare(herd(2));
        auto w = start(folder);
        w->actRestorePointExecute();
        const RestorePoint point = w->restorePoints()->points()->list().first();
        QFile copy(point.file);
        QVERIFY(copy.open(QIODevice::ReadWrite));
        // Seven bytes are overwritten 100 bytes before the end of the copy.
        copy.seek(copy.size() - 100);
        copy.write("damaged");
        copy.close();
        QSqlQuery q(QSqlDatabase::database("FDConnection1"));
        q.exec("delete from WYNIKI");
        w->ReloadObjects(QString());

        // The damaged copy is refused before anything is changed. There are still no results and 2
        // objects, and no BeforeRestore point has been added.
        QVERIFY(!w->restorePoints()->restore(point));
        QVERIFY2(
            told_.last().startsWith("This restore point is damaged and cannot be restored.\nNothing has been "
                                    "changed."),
            qPrintable(told_.last()));
        QCOMPARE(count("select count(*) from WYNIKI"), 0);
        QCOMPARE(w->objectGrid()->model()->rowCount(), 2);
        QCOMPARE(w->restorePoints()->points()->list().size(), 1);
    }

    void windowSpeaksTheChosenLanguage() {
        ProgramFolder folder;
        // No prepare(), so the point is made on an empty database. Its reason shows in column 1 as
        // the on-request text.
        auto w = start(folder);
        w->actRestorePointExecute();
        w->languageEngine()->setCurrentLanguage(1);
        TRestorePointsForm *form = w->restorePoints()->form();
        // setPoints refreshes the window's contents after the language switch, including the row
        // captions.
        form->setPoints(w->restorePoints()->points()->list());
        QCOMPARE(form->windowTitle(), QString("Punkty przywracania"));
        QCOMPARE(form->btnRestore->text(), QString("Przywróć"));
        QCOMPARE(form->gridRestorePoints->item(0, 1)->text(), QString("Na życzenie"));
        QCOMPARE(form->gridRestorePoints->horizontalHeaderItem(2)->text(), QString("Zwierzęta"));
        QPushButton *button = w->findChild<QPushButton *>("btnRestorePoints");
        QCOMPARE(button->text(), QString("Kopie"));
        // The command's caption fits its button in every language.
        for (int language = 0; language < w->languageEngine()->languageCount(); ++language) {
            w->languageEngine()->setCurrentLanguage(language);
            QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
        }
    }
};

QTEST_MAIN(TestRestorePointsWindow)
#include "tst_restorepoints_window.moc"
