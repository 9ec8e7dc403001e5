#include "Database.h"
#include "DateField.h"
#include "FixedSpreadsheetProbe.h"
#include "KxApplication.h"
#include "KxGrid.h"
#include "LanguageEngine.h"
#include "ListsController.h"
#include "MainUniKX.h"
#include "ProgramFolder.h"
#include "ReportCommands.h"
#include "RestorePointCommands.h"
#include "RestorePoints.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

// Everyday moments on the real main window: the xcb platform on a virtual X display (CTest runs
// this under xvfb-run), keys and clicks sent through the X server by xdotool, screens taken by
// another process.
class TestEveryday : public QObject {
    Q_OBJECT

    QStringList errors_;
    QTemporaryDir out_;
    int shots_ = 0;

    static QStringList herd() {
        return {"insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) values (1, 5, 1, 'Mucka', 1)",
                "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) values (2, 5, 2, 'Alma', 0)",
                "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) values (3, 6, 1, 'Owca', 1)",
                "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values (1, '2024-03-01 10:00', "
                "410, 1, 1)",
                "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values (1, '2024-03-05 10:00', "
                "420, 2, 0)",
                "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values (2, '2024-03-09 10:00', "
                "430, 3, 1)",
                "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values (3, '2024-03-09 11:00', "
                "440, 4, 1)"};
    }

    std::unique_ptr<TMainUniKXForm> start(const ProgramFolder &folder, int language = 0) {
        auto w = std::make_unique<TMainUniKXForm>(MainWindowPlaces{
            folder.path(), folder.settingsFile(), std::make_shared<FixedSpreadsheetProbe>(false, false)});
        w->show();
        if (!QTest::qWaitFor([&] { return w->startupComplete(); }, 20000))
            qFatal("start-up did not complete");
        if (language != 0) {
            w->languageEngine()->setCurrentLanguage(language);
            w->LangFlagsCombo1ChangeLanguage(language);
        }
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qFatal("the main window did not become active");
        return w;
    }

    // Keys and clicks go through the X server, as a person's would.
    static void xdotool(const QStringList &arguments) {
        if (QProcess::execute("xdotool", arguments) != 0)
            qFatal("xdotool %s failed", qPrintable(arguments.join(' ')));
    }
    static void pressKeys(const QString &keys) { xdotool({"key", "--clearmodifiers", keys}); }
    static void typeText(const QString &text) { xdotool({"type", "--delay", "30", text}); }
    static void clickOn(QWidget *widget) {
        const QPoint centre = widget->mapToGlobal(widget->rect().center());
        xdotool(
            {"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    }

    // The screen as another process photographs it.
    QImage screenshot() {
        const QString file = out_.filePath(QStringLiteral("screen-%1.png").arg(++shots_));
        if (QProcess::execute("import", {"-window", "root", file}) != 0)
            qFatal("import could not take a screenshot");
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    // The mean colour of a widget's area on a screenshot.
    static QColor meanColour(const QImage &screen, const QWidget *widget, const QRect &area) {
        const QRect onScreen(widget->mapToGlobal(area.topLeft()), area.size());
        qint64 r = 0, g = 0, b = 0, n = 0;
        for (int y = onScreen.top(); y <= onScreen.bottom(); ++y)
            for (int x = onScreen.left(); x <= onScreen.right(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                r += c.red();
                g += c.green();
                b += c.blue();
                ++n;
            }
        return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
    }

    static int distance(const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    }

    static QPalette darkPalette() {
        QPalette dark;
        for (QPalette::ColorRole role :
             {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button})
            dark.setColor(role, QColor(0x30, 0x30, 0x30));
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, QColor(0xF0, 0xF0, 0xF0));
        return dark;
    }

    // REZI2 of every object, in key order, read through a connection of its own.
    static QString objectMarks(const ProgramFolder &folder) {
        Database check(QStringLiteral("check"));
        check.open(folder.database());
        QSqlQuery q(check.connection());
        q.exec("select REZI2 from OBIEKTY order by IDOB");
        QString marks;
        while (q.next())
            marks += q.value(0).toString();
        q.finish();
        return marks;
    }

    static void clickCell(KxGrid *grid, int row, int column) {
        QWidget *cells = grid->viewport();
        const QPoint centre =
            cells->mapToGlobal(grid->visualRect(grid->model()->index(row, column)).center());
        xdotool(
            {"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    }

    // REZI1 of every result, in key order, read through a connection of its own.
    static QString resultMarks(const ProgramFolder &folder) {
        Database check(QStringLiteral("check"));
        check.open(folder.database());
        QSqlQuery q(check.connection());
        q.exec("select REZI1 from WYNIKI order by IDWYN");
        QString marks;
        while (q.next())
            marks += q.value(0).toString();
        q.finish();
        return marks;
    }

    // Closes the next modal window that opens and tells its object name.
    QString closeNextModal() {
        QString seen;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                seen = modal->objectName();
                modal->close();
            }
        });
        poll.start(20);
        if (!QTest::qWaitFor([&] { return !seen.isEmpty(); }, 10000))
            return QStringLiteral("(none)");
        return seen;
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("needs an X server (CTest runs this test under xvfb-run)");
    }

    void init() {
        errors_.clear();
        KxApplication::setErrorSink([this](const QString &m) { errors_ << m; });
    }

    // A date typed over the selected field is taken whole in the language's format; a text that is
    // no date keeps a visible sign and marking says why instead of using another date.
    void typedDatesAreTakenWhole_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected"); // invalid: the text is no date
        QTest::newRow("Polish") << 1 << "05.03.2024" << QDate(2024, 3, 5);
        QTest::newRow("French") << 3 << "05/03/2024" << QDate(2024, 3, 5);
        QTest::newRow("one-digit day and month") << 2 << "5.3.2024" << QDate(2024, 3, 5);
        QTest::newRow("no such day") << 1 << "31.02.2024" << QDate();
        QTest::newRow("another language's format") << 3 << "05.03.2024" << QDate();
    }
    void typedDatesAreTakenWhole() {
        QFETCH(int, language);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        ProgramFolder folder;
        folder.prepare(herd());
        auto w = start(folder, language);
        auto *from = w->findChild<DateField *>("dtpDataOd");
        from->setDate(QDate(2024, 7, 13));
        clickOn(from);
        QTRY_VERIFY(from->hasFocus());
        pressKeys("ctrl+a");
        typeText(typed);
        QTRY_COMPARE(from->shownText(), typed);
        pressKeys("Tab");
        QTRY_VERIFY(!from->hasFocus());
        if (expected.isValid()) {
            QCOMPARE(from->date(), expected);
            QVERIFY(from->hasValidDate());
            QVERIFY(from->styleSheet().isEmpty());
            return;
        }
        // the sign stays, the old date is not used, and marking says why
        QVERIFY(!from->hasValidDate());
        QCOMPARE(from->shownText(), typed);
        QVERIFY(from->styleSheet().contains("border"));
        const QString before = resultMarks(folder);
        clickOn(w->findChild<QPushButton *>("btnSelectDate"));
        QTRY_COMPARE(errors_.size(), 1);
        QVERIFY2(errors_.constFirst().contains(typed), qPrintable(errors_.constFirst()));
        QCOMPARE(resultMarks(folder), before);
    }

    // "from" after "to": the user is told in the program's language and no mark changes, of any kind.
    void reversedDateRangeChangesNothing() {
        ProgramFolder folder;
        folder.prepare(herd());
        auto w = start(folder, 1);
        w->findChild<DateField *>("dtpDataOd")->setDate(QDate(2024, 3, 9));
        w->findChild<DateField *>("dtpDataDo")->setDate(QDate(2024, 3, 1));
        const QString before = resultMarks(folder);
        QCOMPARE(before, QString("1011"));
        clickOn(w->findChild<QPushButton *>("btnSelectDate"));
        QTRY_COMPARE(errors_.size(), 1);
        QVERIFY2(errors_.constFirst().startsWith("Pierwsza data jest późniejsza niż druga"),
                 qPrintable(errors_.constFirst()));
        QCOMPARE(resultMarks(folder), before);

        // the right way round it marks as before
        w->findChild<DateField *>("dtpDataOd")->setDate(QDate(2024, 3, 5));
        w->findChild<DateField *>("dtpDataDo")->setDate(QDate(2024, 3, 9));
        clickOn(w->findChild<QPushButton *>("btnSelectDate"));
        QTRY_COMPARE(resultMarks(folder), QString("0111"));
        QCOMPARE(errors_.size(), 1);
    }

    // F1, Ctrl+P and Ctrl+E still work after every change of language.
    void shortcutsSurviveLanguageChanges_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("opens"); // the modal window the command opens
        QTest::newRow("F1 contact") << "F1"
                                    << "FormKontakt";
        QTest::newRow("Ctrl+P report") << "ctrl+p"
                                       << "ReportPreview";
        QTest::newRow("Ctrl+E export") << "ctrl+e"
                                       << "dlgSaveExport";
    }
    void shortcutsSurviveLanguageChanges() {
        QFETCH(QString, keys);
        QFETCH(QString, opens);
        ProgramFolder folder;
        folder.prepare(herd());
        auto w = start(folder);
        for (int language : {1, 2, 5, 0}) {
            w->languageEngine()->setCurrentLanguage(language);
            w->LangFlagsCombo1ChangeLanguage(language);
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            pressKeys(keys);
            QCOMPARE(closeNextModal(), opens);
        }
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }

    // Space ticks and unticks the current row in both lists; the current row stands out from
    // the others in a light and in a dark theme.
    void spaceTogglesTheCurrentRowsTick_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light theme") << false;
        QTest::newRow("dark theme") << true;
    }
    void spaceTogglesTheCurrentRowsTick() {
        QFETCH(bool, dark);
        const QPalette original = QApplication::palette();
        if (dark)
            QApplication::setPalette(darkPalette());
        ProgramFolder folder;
        folder.prepare(herd());
        auto w = start(folder);
        QCOMPARE(objectMarks(folder), QString("101"));
        KxGrid *objects = w->objectGrid();
        clickCell(objects, 0, 1);
        QTRY_VERIFY(objects->hasFocus());
        pressKeys("space");
        QTRY_COMPARE(objectMarks(folder), QString("001"));
        pressKeys("Down");
        QTRY_COMPARE(w->lists()->currentObjectId(), 2);
        pressKeys("space");
        QTRY_COMPARE(objectMarks(folder), QString("011"));

        // the current row (the second) against the first, on the screen
        QApplication::processEvents();
        const QImage screen = screenshot();
        const QRect second = objects->visualRect(objects->model()->index(1, 1));
        const QRect first = objects->visualRect(objects->model()->index(0, 1));
        const int apart = distance(meanColour(screen, objects->viewport(), second),
                                   meanColour(screen, objects->viewport(), first));
        QVERIFY2(apart > 120, qPrintable(QString("the current row differs by only %1").arg(apart)));

        KxGrid *results = w->resultGrid();
        QCOMPARE(results->model()->rowCount(), 1); // Alma's result, ticked
        const QString before = resultMarks(folder);
        clickCell(results, 0, 1);
        QTRY_VERIFY(results->hasFocus());
        pressKeys("space");
        QTRY_VERIFY(resultMarks(folder) != before);
        QCOMPARE(resultMarks(folder), QString("1001"));
        QApplication::setPalette(original);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }

    // After going back to a restore point the lists follow the language as after a start:
    // Polish alphabetical order and decimal comma.
    void restoredDatabaseOpensAsAtStartUp() {
        ProgramFolder folder;
        folder.prepare({"insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV) values (1, 5, 1, 'Zosia')",
                        "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV) values (2, 5, 2, 'Łaciata')",
                        "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV) values (3, 5, 3, 'Ala')",
                        "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values "
                        "(1, '2024-03-01 10:00', 294, 1, 0)"});
        auto w = start(folder, 1);
        w->restorePoints()->inform = [](const QString &) {};
        w->restorePoints()->confirm = [](const QString &) { return true; };
        const auto shown = [&] {
            QStringList names;
            const QAbstractItemModel *model = w->objectGrid()->model();
            for (int row = 0; row < model->rowCount(); ++row)
                names << model->index(row, 1).data().toString();
            w->lists()->setCurrentObjectRow(names.indexOf("Zosia"));
            return names.join(' ') + " | " + w->resultGrid()->model()->index(0, 2).data().toString();
        };
        emit w->objectGrid()->horizontalHeader()->sectionClicked(1); // by name
        const QString atStart = shown();
        QCOMPARE(atStart, QString("Ala Łaciata Zosia | 294,0"));

        w->restorePoints()->makeByHand();
        const QList<RestorePoint> points = w->restorePoints()->points()->list();
        QCOMPARE(points.size(), 1);
        QVERIFY(w->restorePoints()->restore(points.first()));
        QCOMPARE(shown(), atStart);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }

    // A control byte in a name from the device is shown as its picture and stored unchanged.
    void controlBytesInNamesAreShownSafely() {
        ProgramFolder folder;
        folder.prepare({"insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) values "
                        "(1, 5, 1, 'Krowa' || ascii_char(7) || 'A' || ascii_char(127), 1)"});
        auto w = start(folder);
        QCOMPARE(w->objectGrid()->model()->index(0, 1).data().toString(), QString("Krowa\u2407A\u2421"));
        QCOMPARE(w->objectGrid()->model()->index(0, 1).data(Qt::ToolTipRole).toString(),
                 QString("Krowa\u2407A\u2421"));
        Database check(QStringLiteral("check"));
        check.open(folder.database());
        QSqlQuery q(check.connection());
        QVERIFY(q.exec("select NAZWA_DEV from OBIEKTY where IDOB = 1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("Krowa\aA\x7f"));
        q.finish();
        // the pictures are drawn: the cell differs from one showing the name without them
        QApplication::processEvents();
        const QImage withPictures = screenshot();
        KxGrid *grid = w->objectGrid();
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        const QRect onScreen(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        const QImage shownCell = withPictures.copy(onScreen);
        int inked = 0; // columns of the cell with dark text pixels, right of "Krowa"
        const int textEnd = grid->fontMetrics().horizontalAdvance("Krowa") + 4;
        for (int x = textEnd; x < shownCell.width(); ++x)
            for (int y = 0; y < shownCell.height(); ++y)
                if (qGray(shownCell.pixel(x, y)) < 128) {
                    ++inked;
                    break;
                }
        QVERIFY2(inked > 10, qPrintable(QString("only %1 inked columns after the name").arg(inked)));
    }

    // Under a dark desktop theme an empty tick box stands out from its row, and the chart names
    // its animal in dark letters on its light window.
    void darkThemeKeepsBoxesAndNamesVisible() {
        const QPalette original = QApplication::palette();
        QApplication::setPalette(darkPalette());
        ProgramFolder folder;
        folder.prepare(herd());
        auto w = start(folder);
        KxGrid *objects = w->objectGrid();
        QApplication::processEvents();
        const QImage screen = screenshot();
        const QRect cell = objects->visualRect(objects->model()->index(1, 0)); // Alma, not ticked
        const QRect onScreen(objects->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        int lightest = 0;
        for (int y = onScreen.top(); y <= onScreen.bottom(); ++y)
            for (int x = onScreen.left(); x <= onScreen.right(); ++x)
                lightest = std::max(lightest, qGray(screen.pixel(x, y)));
        QVERIFY2(lightest > 200, qPrintable(QString("the empty box is no lighter than %1").arg(lightest)));

        int darkPixels = -1;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *chart = w->findChild<QWidget *>("DBText2");
            if (!chart || !chart->isVisible() || chart->window() != QApplication::activeModalWidget())
                return;
            poll.stop();
            QApplication::processEvents();
            const QImage shot = screenshot();
            const QRect name(chart->mapToGlobal(QPoint(0, 0)), chart->size());
            darkPixels = 0;
            for (int y = name.top(); y <= name.bottom(); ++y)
                for (int x = name.left(); x <= name.right(); ++x)
                    if (qGray(shot.pixel(x, y)) < 80)
                        ++darkPixels;
            chart->window()->close();
        });
        poll.start(50);
        w->actChartExecute();
        QApplication::setPalette(original);
        QVERIFY2(darkPixels > 30,
                 qPrintable(QString("the animal's name has %1 dark pixels").arg(darkPixels)));
    }
};

int main(int argc, char **argv) {
    // The real X platform, not the offscreen one the other tests use.
    qputenv("QT_QPA_PLATFORM", "xcb");
    KxApplication app(argc, argv);
    TestEveryday test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_everyday.moc"
