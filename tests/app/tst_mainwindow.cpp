/*
 * Runs the real main window offscreen against a database seeded in a temporary ProgramFolder, and
 * checks start-up state, grid and header behaviour, banners, language choice, failed start-ups and
 * saved layout. Each test builds a folder, may seed it through prepare, then calls start, which
 * gives the window the folder's paths and a FixedSpreadsheetProbe that reports which spreadsheet
 * programs count as installed. init runs before every test and collects application errors in
 * errors_, so tests can check how many errors were reported and what they say. Most tests wait on
 * startupComplete before touching the window, because start-up may still be running when start
 * returns.
 */
#include "ConfigTable.h"
#include "DeviceTable.h"
#include "FixedSpreadsheetProbe.h"
#include "KxApplication.h"
#include "KxGrid.h"
#include "LangFlagsCombo.h"
#include "LanguageEngine.h"
#include "ListsController.h"
#include "MainUniKX.h"
#include "ProgramFolder.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

// The real main window, offscreen, against a real database file in a temporary program folder.
class TestMainWindow : public QObject {
    Q_OBJECT

    QStringList errors_;

    // Seed rows: objects 1 and 2 under IDDEV 5 and object 3 under IDDEV 6, with two results for
    // object 1 and one for object 2; the later row counts (2, 2, 1, 1) follow from these.
    static QStringList herd() {
        return {
            "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) values (1, 5, 1, 'Mucka', null)",
            "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) values (2, 5, 2, 'Alma', 1)",
            "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV) values (3, 6, 1, 'Owca')",
            "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values (1, '2021-03-01 10:00', 410, 1, "
            "0)",
            "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values (1, '2021-03-02 10:00', 420, 2, "
            "1)",
            "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values (2, '2021-03-03 10:00', 430, 3, "
            "1)"};
    }

    // The caller owns the returned window; the probe answers excel and calc with the fixed flags
    // given here, which is what installedSpreadsheets later reports.
    std::unique_ptr<TMainUniKXForm> start(const ProgramFolder &folder, bool excel = false,
                                          bool calc = false) {
        auto window = std::make_unique<TMainUniKXForm>(MainWindowPlaces{
            folder.path(), folder.settingsFile(), std::make_shared<FixedSpreadsheetProbe>(excel, calc)});
        window->show();
        // Processes events for 50 ms so work queued by show can start before the test looks at the
        // window.
        QTest::qWait(50);
        return window;
    }

private slots:
    // Runs before each test function, so errors_ only ever holds messages from the current test.
    void init() {
        errors_.clear();
        KxApplication::setErrorSink([this](const QString &m) { errors_ << m; });
    }

    void startsWithKindFiveAndFollowsTheCurrentObject() {
        ProgramFolder folder;
        folder.prepare(herd());
        auto w = start(folder);
        // QTRY_VERIFY keeps polling, because start-up can finish after start has returned.
        QTRY_VERIFY(w->startupComplete());
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(w->data().RodzajZwierzaka, 5);
        QVERIFY(!w->data().FlagaJest);
        QVERIFY(!w->reports()->installedSpreadsheets().excel);
        QVERIFY(!w->reports()->installedSpreadsheets().calc);
        QCOMPARE(w->data().ProgramPath, folder.path());
        QVERIFY(!w->data().JpegImagePuste.isNull());
        QCOMPARE(w->objectGrid()->model()->rowCount(), 2);
        QCOMPARE(w->resultGrid()->model()->rowCount(), 2); // the first object's results
        QCOMPARE(w->objectGrid()->currentIndex().row(), 0);
        QVERIFY(w->findChild<QPushButton *>("ButtonConnect")->isEnabled());

        w->objectGrid()->selectRow(1); // moving to the other object reloads its results
        // Row 1 holds object 2, whose single result replaces the two rows of object 1.
        QCOMPARE(w->lists()->currentObjectId(), 2);
        QCOMPARE(w->resultGrid()->model()->rowCount(), 1);

        // title clicks order the list and move the arrow; the mark title does not
        QHeaderView *titles = w->objectGrid()->horizontalHeader();
        // Emitting sectionClicked stands in for a mouse click; column 1 sorts by NAZWA_DEV, so the
        // stored clause and the indicator follow it.
        emit titles->sectionClicked(1);
        QCOMPARE(w->data().LastSortString[0], QString("NAZWA_DEV asc "));
        QVERIFY(titles->isSortIndicatorShown());
        QCOMPARE(titles->sortIndicatorSection(), 1);
        // Column 0 is the mark column: neither the indicator nor the stored clause changes.
        emit titles->sectionClicked(0);
        QCOMPARE(titles->sortIndicatorSection(), 1);
        QCOMPARE(w->data().LastSortString[0], QString("NAZWA_DEV asc "));
        QVERIFY(w->data().FlSelect_OT);

        // the labels are blanked while no device identified itself, and kept while one did
        w->findChild<QLabel *>("LabSN")->setText("PP1234");
        w->data().FlagaJest = true;
        // Timer1Timer is called directly instead of waiting for the timer; it keeps the label
        // while FlagaJest is set and writes a single space otherwise.
        w->Timer1Timer();
        QCOMPARE(w->findChild<QLabel *>("LabSN")->text(), QString("PP1234"));
        w->data().FlagaJest = false;
        w->Timer1Timer();
        QCOMPARE(w->findChild<QLabel *>("LabSN")->text(), QString(" "));

        // a kind switch moves the device row and the object list, keeping the order
        w->JvBitB_STClick();
        // The click moves from kind 5 to 6, so the grid shows the one IDDEV 6 object and the sort
        // clause carries over.
        QCOMPARE(w->data().RodzajZwierzaka, 6);
        QCOMPARE(w->devices()->currentIdDev(), 6);
        QCOMPARE(w->objectGrid()->model()->rowCount(), 1);
        QCOMPARE(w->data().LastSortString[0], QString("NAZWA_DEV asc "));
        w->selectKind(3); // a kind without a device row leaves the table where it was
        QCOMPARE(w->data().RodzajZwierzaka, 3);
        QCOMPARE(w->devices()->currentIdDev(), 6);
        QVERIFY(errors_.isEmpty());
    }

    // Each row gives a kind and an outer window width, the banner picture expected in front, and
    // the one wide picture that should be visible (empty: none); 1700 versus 1701 marks the width
    // limit.
    void bannerFollowsKindAndWidth_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("wide");
        QTest::newRow("cows narrow") << 5 << 1400 << "imgEN_C"
                                     << "";
        QTest::newRow("sheep at 1700") << 6 << 1700 << "imgEN_S"
                                       << "";
        QTest::newRow("pigs at 1701") << 7 << 1701 << "imgEN_P"
                                      << "ImgPP";
        QTest::newRow("kind 3 keeps the pigs' view") << 3 << 1800 << "imgEN_P"
                                                     << "";
    }

    void bannerFollowsKindAndWidth() {
        QFETCH(int, kind);
        QFETCH(int, width);
        QFETCH(QString, front);
        QFETCH(QString, wide);
        ProgramFolder folder;
        auto w = start(folder);
        QTRY_VERIFY(w->startupComplete());
        // Kind 7 is chosen first so that the kind 3 row shows the previous kind's banner being
        // kept.
        w->selectKind(7);
        w->selectKind(kind);
        // resize sets the inner size, so the frame's extra width is subtracted; with a 10 px
        // frame, a width of 1701 gives an inner width of 1691.
        w->resize(width - (w->frameGeometry().width() - w->width()), w->height());
        // Called directly so the banner layout is recomputed for the new size before it is
        // checked.
        w->FormResize();
        QWidget *band = w->findChild<QWidget *>("Panel1");
        // the front-most banner picture is the last of the banner pictures among the band's children
        QString topBanner;
        for (QObject *child : band->children())
            if (child->objectName().startsWith("img"))
                topBanner = child->objectName();
        QCOMPARE(topBanner, front);
        // Exactly the picture named in wide is visible; an empty wide expects all three hidden.
        for (const char *name : {"ImgCC", "ImgSS", "ImgPP"})
            QCOMPARE(band->findChild<QWidget *>(name)->isVisible(), wide == name);
        // the device labels stay above the pictures
        QCOMPARE(band->children().last()->objectName(), QString("LabFV"));
    }

    void languagePickIsStoredAsThePositionAndMovesTheBanner() {
        ProgramFolder folder;
        // The folder stores language 1, and only calc is reported as installed.
        folder.prepare({"update KONFIGURACJA set LANG = 1"}); // Polish at start-up
        auto w = start(folder, false, true);
        QTRY_VERIFY(w->startupComplete());
        QVERIFY(!w->reports()->installedSpreadsheets().excel);
        QVERIFY(w->reports()->installedSpreadsheets().calc);
        QCOMPARE(w->GetActLangNbr(), 1);
        // The caption comes from the language engine, not from the built-in English text.
        QCOMPARE(w->findChild<QPushButton *>("btnRaport")->text(),
                 w->languageEngine()->text("TMainUniKXForm", "btnRaport.Caption", "?"));
        QVERIFY(w->findChild<QPushButton *>("btnRaport")->text() != "Report");
        QCOMPARE(w->config()->language(), 1); // start-up does not write it back
        w->selectKind(6);
        // Takes the last language the engine knows, then checks that it is the one with iso code
        // ru.
        const int russian = w->languageEngine()->languageCount() - 1;
        QCOMPARE(w->languageEngine()->isoCode(russian), QString("ru"));
        w->languageEngine()->setCurrentLanguage(russian);
        // Mirrors a pick in the flags combo: the engine's language is set first, then the window's
        // handler runs.
        w->LangFlagsCombo1ChangeLanguage(russian);
        // The window's own number for the language differs from the engine position that the
        // config stores.
        QCOMPARE(w->GetActLangNbr(), 5);
        QCOMPARE(w->config()->language(), russian);
        QWidget *band = w->findChild<QWidget *>("Panel1");
        QString topBanner;
        for (QObject *child : band->children())
            if (child->objectName().startsWith("img"))
                topBanner = child->objectName();
        // Kind 6 together with the new language puts imgRU_S in front.
        QCOMPARE(topBanner, QString("imgRU_S"));
        QCOMPARE(w->objectGrid()->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 w->languageEngine()->text("TMainUniKXForm", "colNazwaDev", "?"));
    }

    void withoutDeviceRowFiveTheFirstRowIsShown() {
        ProgramFolder folder;
        // With device row 5 deleted, the kind stays 5 but the device table falls back to its first
        // row, IDDEV 6; a null LANG reads back as 0.
        folder.prepare(herd() << "delete from KRVDEVICES where IDDEV = 5"
                              << "update KONFIGURACJA set LANG = null");
        auto w = start(folder);
        QTRY_VERIFY(w->startupComplete());
        QCOMPARE(w->data().RodzajZwierzaka, 5);
        QCOMPARE(w->devices()->currentIdDev(), 6);
        QCOMPARE(w->objectGrid()->model()->rowCount(), 1);
        QCOMPARE(w->config()->language(), 0);
    }

    // Each row names a damage applied before start and a fragment expected in the single error;
    // hold keeps the database open in an isql-fb session.
    void failedStartUpKeepsTheWindowWithCommandsOff_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("no database") << "remove KRVbase.fb"
                                     << "was not found";
        QTest::newRow("not a database") << "garble KRVbase.fb"
                                        << "is not a database of this program";
        QTest::newRow("no placeholder") << "remove Puste.jpg"
                                        << "Puste.jpg";
        QTest::newRow("held by another copy") << "hold"
                                              << "another running copy";
    }

    void failedStartUpKeepsTheWindowWithCommandsOff() {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        ProgramFolder folder;
        QProcess holder;
        if (damage.startsWith("remove"))
            QVERIFY(QFile::remove(folder.path() + damage.section(' ', 1)));
        if (damage.startsWith("garble")) {
            QFile f(folder.database());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Replaces the file with 32768 bytes of one letter, so it exists but is not a
            // database.
            f.write(QByteArray(32768, 'k'));
        }
        if (damage == "hold") {
            holder.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", "trowbelin", folder.database()});
            QVERIFY(holder.waitForStarted());
            holder.write("select 'ready' from rdb$database;\n");
            QByteArray output;
            // Waits up to 20 s for the session to answer a query, so the file is held before the
            // window starts.
            QTRY_VERIFY_WITH_TIMEOUT((output += holder.readAllStandardOutput()).contains("ready"), 20000);
        }
        auto w = start(folder);
        // Polls until exactly one error has arrived.
        QTRY_COMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(message), qPrintable(errors_[0]));
        QVERIFY(!w->startupComplete());
        QVERIFY(w->isVisible());
        // Every command button stays disabled while the window stays visible.
        for (const char *name :
             {"ButtonConnect", "btnRaport", "btnExportPDF", "btnExportXLS", "btnSelectDate"})
            QVERIFY2(!w->findChild<QPushButton *>(name)->isEnabled(), name);
        // clicks on the empty lists do nothing harmful
        w->jvdbGrHobjectsCellClick(0, 0);
        w->JvDBUGTempObjectsTitleBtnClick(0);
        QCOMPARE(errors_.size(), 1);
        if (damage == "hold") {
            // Ends the session and closes its input so the database is released before the folder
            // is removed.
            holder.write("quit;\n");
            holder.closeWriteChannel();
            holder.waitForFinished(10000);
        }
    }

    void closingSavesTheLayoutAndTheNextStartRestoresIt() {
        ProgramFolder folder;
        folder.prepare(herd());
        {
            auto w = start(folder);
            QTRY_VERIFY(w->startupComplete());
            w->findChild<QDateEdit *>("dtpDataOd")->setDate(QDate(2021, 3, 1));
            w->findChild<QDateEdit *>("dtpDataDo")->setDate(QDate(2021, 3, 2));
            w->objectGrid()->setColumnWidth(1, 211);
            // Closing writes the dates and the column width that the next start reads back.
            w->close();
        }
        auto w = start(folder);
        QTRY_VERIFY(w->startupComplete());
        QCOMPARE(w->findChild<QDateEdit *>("dtpDataOd")->date(), QDate(2021, 3, 1));
        QCOMPARE(w->findChild<QDateEdit *>("dtpDataDo")->date(), QDate(2021, 3, 2));
        QCOMPARE(w->objectGrid()->columnWidth(1), 211);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
