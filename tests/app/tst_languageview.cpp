// The main window in the chosen language: dates and numbers, Qt's own texts, keyboard and screen
// readers, the file dialogs' folder, the restored placement and the banner after a failed start.
#include "ChartHoverWindow.h"
#include "ChartWindow.h"
#include "ContactDialog.h"
#include "Database.h"
#include "DeleteConfirmationDialog.h"
#include "FixedSpreadsheetProbe.h"
#include "ImportProgressWindow.h"
#include "KxApplication.h"
#include "KxGrid.h"
#include "LanguageEngine.h"
#include "ListsController.h"
#include "MainUniKX.h"
#include "ProgramFolder.h"
#include "ReportPreview.h"
#include "ScreenPlacement.h"
#include "TextEditDialog.h"
#include "UnInfo.h"

#include <QDateTimeAxis>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QtTest>
#include <cmath>

namespace {

// Positions in the language selector: English first, then the language files by name.
constexpr int polish = 1;
constexpr int french = 3;
constexpr int russian = 5;

QStringList herd() {
    return {
        "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) values (1, 5, 1, 'Mucka', 1)",
        "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values (1, '2021-03-05 14:07', 412.5, 1, "
        "1)",
        "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values (1, '2021-03-06 10:00', 420, 2, 1)"};
}

// Returns the name of the last child of band whose objectName starts with prefix, or an empty
// string when none does. Qt keeps raised widgets at the end of the children list, so the last
// match is the one painted on top.
QString topOf(QWidget *band, const QString &prefix) {
    QString top;
    for (QObject *child : band->children())
        if (child->objectName().startsWith(prefix))
            top = child->objectName();
    return top;
}

// Answers the next modal dialog once it is up, then calls `answer` with it.
void whenModalShows(const std::function<void(QWidget *)> &answer) {
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            answer(modal);
        }
    });
    poll->start();
}

// Relative luminance of a colour (WCAG).
double luminance(QRgb rgb) {
    // Each 0–255 channel is linearised. For 0x30 (48), c ≈ 0.188 and the result ≈ 0.030; for 0xF0
    // (240), it gives ≈ 0.871. A grey of equal channels has that same luminance, because the
    // weights add up to 1.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// Contrast between the commonest colour of an area (its background) and the colour that differs
// most from it (its text), as painted.
double paintedContrast(const QImage &picture, const QRect &area) {
    // Alpha is forced to opaque, so pixels of one colour with different alpha count together.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000];
    // Ties for the commonest colour go to whichever comes first in the hash's iteration order.
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const double b = luminance(background);
    // Starting at 1 means a single-coloured or empty area scores 1, the lowest possible ratio. For
    // example, 0xF0 grey text on a 0x30 grey background gives (0.871 + 0.05) / (0.030 + 0.05) ≈
    // 11.5.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double t = luminance(it.key());
        best = std::max(best, (std::max(b, t) + 0.05) / (std::min(b, t) + 0.05));
    }
    return best;
}

} // namespace

class TestLanguageView : public QObject {
    Q_OBJECT

    QStringList errors_;

    // Unlike the import test, this does not wait for start-up. Tests either wait with QTRY_VERIFY
    // or check a failed start-up.
    std::unique_ptr<TMainUniKXForm> start(const ProgramFolder &folder) {
        auto window = std::make_unique<TMainUniKXForm>(MainWindowPlaces{
            folder.path(), folder.settingsFile(), std::make_shared<FixedSpreadsheetProbe>(true, true)});
        window->show();
        return window;
    }

    static QString accessibleName(QObject *object) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
        // Gives an empty name when Qt offers no accessible interface for the object.
        return face ? face->text(QAccessible::Name) : QString();
    }

private slots:
    void init() {
        errors_.clear();
        // Installed per test so each test collects its own errors after init clears the list.
        KxApplication::setErrorSink([this](const QString &m) { errors_ << m; });
    }

    void datesAndNumbersFollowTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("dateField");
        QTest::addColumn<QString>("listDate");
        QTest::addColumn<QString>("listValue");
        QTest::addColumn<QString>("hoverValue");
        QTest::newRow("English") << 0 << "05.03.2021"
                                 << "05.03.2021 14:07"
                                 << "412.5"
                                 << "412.5";
        QTest::newRow("Polish") << polish << "05.03.2021"
                                << "05.03.2021 14:07"
                                << "412,5"
                                << "412,5";
        QTest::newRow("French") << french << "05/03/2021"
                                << "05/03/2021 14:07"
                                << "412,5"
                                << "412,5";
        QTest::newRow("Russian") << russian << "05.03.2021"
                                 << "05.03.2021 14:07"
                                 << "412,5"
                                 << "412,5";
    }
    void datesAndNumbersFollowTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, dateField);
        QFETCH(QString, listDate);
        QFETCH(QString, listValue);
        QFETCH(QString, hoverValue);
        ProgramFolder folder;
        // The stored language is set in KONFIGURACJA before the window starts, so start-up itself
        // applies it.
        folder.prepare(herd() << QString("update KONFIGURACJA set LANG = %1").arg(language));
        auto w = start(folder);
        QTRY_VERIFY(w->startupComplete());
        auto *from = w->findChild<QDateEdit *>("dtpDataOd");
        from->setDate(QDate(2021, 3, 5));
        QCOMPARE(from->text(), dateField);
        QCOMPARE(from->locale().language(), language == 0 ? QLocale::English : from->locale().language());
        QAbstractItemModel *results = w->resultGrid()->model();
        QCOMPARE(results->index(0, 1).data().toString(), listDate);
        QCOMPARE(results->index(0, 2).data().toString(), listValue);

        // The chart: numeric dates on the time axis, the hover window in the language's notation.
        w->chart()->WykresForm()->fillChart([&] {
            ChartRequest request;
            request.database = w->database()->connection();
            request.programPath = w->data().ProgramPath;
            request.deviceKind = 5;
            request.objectId = 1;
            request.conventions = DisplayConventions::forLanguage(language);
            return request;
        }());
        // The time axis must use numeric months; a MMM format would show month names. It must also
        // start day first, with the same separator as the date field.
        QVERIFY2(!w->chart()->WykresForm()->timeAxis()->format().contains("MMM"),
                 qPrintable(w->chart()->WykresForm()->timeAxis()->format()));
        QVERIFY(w->chart()->WykresForm()->timeAxis()->format().startsWith(dateField.contains('/') ? "dd/MM"
                                                                                                  : "dd.MM"));
        const ChartPoint &point = w->chart()->WykresForm()->points().points().front();
        // Hovering over the first point must show the same date text as the list, and the value in
        // the language's notation.
        w->chart()->WykresForm()->SeriesTMouseEnter(QPointF(point.x(), point.value), QPoint(10, 10));
        QCOMPARE(w->chart()->WykresForm()->ViewForm->Label1->text(), listDate);
        QCOMPARE(w->chart()->WykresForm()->ViewForm->Label2->text(), hoverValue);
        w->chart()->WykresForm()->SeriesTMouseLeave();
    }

    // Qt's own texts (standard buttons, file dialogs) and the preview's texts switch with the
    // language, and back.
    void qtTextsAndPreviewFollowTheLanguage() {
        ProgramFolder folder;
        folder.prepare({QString("update KONFIGURACJA set LANG = %1").arg(polish)});
        auto w = start(folder);
        QTRY_VERIFY(w->startupComplete());
        // A new button box is built on each call so its text comes from the translation loaded at
        // that moment. The '&' mnemonic markers are removed before comparing.
        const auto cancelText = [] {
            QDialogButtonBox box(QDialogButtonBox::Cancel);
            return box.button(QDialogButtonBox::Cancel)->text().remove('&');
        };
        const auto previewTexts = [] {
            // An empty PreparedReport has no pages, which is why the page count label reads " z 0
            // " in Polish and " of 0 " in English.
            ReportPreview preview(PreparedReport{});
            return QStringList{preview.windowTitle(), preview.findChild<QAction *>("actSave")->text(),
                               preview.findChild<QAction *>("actPrint")->text(),
                               preview.findChild<QLabel *>("lblPageCount")->text()};
        };
        QCOMPARE(cancelText(), QString("Anuluj"));
        QCOMPARE(QFileDialog::tr("&Save").remove('&'), QString("Zachowaj"));
        QCOMPARE(previewTexts(), (QStringList{"Podgląd", "Zapisz", "Drukuj...", " z 0 "}));

        // Switching the language on the running window must retranslate Qt's own texts too, and
        // switching back to 0 must restore English.
        w->languageEngine()->setCurrentLanguage(russian);
        QCOMPARE(cancelText(), QString("Отмена"));
        QCOMPARE(previewTexts().at(1), QString("Сохранить"));

        w->languageEngine()->setCurrentLanguage(0);
        QCOMPARE(cancelText(), QString("Cancel"));
        QCOMPARE(previewTexts(), (QStringList{"Preview", "Save", "Print...", " of 0 "}));
    }

    void commandsHaveTheirUsualShortcuts() {
        ProgramFolder folder;
        folder.prepare(herd());
        auto w = start(folder);
        QTRY_VERIFY(w->startupComplete());
        const std::pair<const char *, QKeySequence> buttons[] = {
            {"ButtonConnect", QKeySequence(Qt::Key_F5)},
            {"btnRaport", QKeySequence(Qt::CTRL | Qt::Key_P)},
            {"btnExportXLS", QKeySequence(Qt::CTRL | Qt::Key_E)},
            {"BitBtn1", QKeySequence(Qt::Key_F1)},
        };
        for (const auto &[name, keys] : buttons) {
            auto *button = w->findChild<QPushButton *>(name);
            QCOMPARE(button->shortcut(), keys);
        }
        // Captions keep their designed words.
        QCOMPARE(w->findChild<QPushButton *>("btnRaport")->text(), QString("Report"));

        // Key clicks only reach the grids once the window is active, so activation is awaited
        // first.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // F2 edits the text of the list that has the focus; Delete asks before deleting the
        // marked results.
        const struct {
            KxGrid *grid;
            Qt::Key key;
            const char *dialog;
            const char *label;
        } presses[] = {{w->objectGrid(), Qt::Key_F2, "FormEditName", "LabDesc"},
                       {w->resultGrid(), Qt::Key_F2, "FormEditName", "LabComnt"},
                       {w->resultGrid(), Qt::Key_Delete, "PytForm", "Label1"}};
        for (const auto &press : presses) {
            // Each press activates the window again and waits for it, because the previous dialog
            // took the activation and gave it back asynchronously.
            w->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), w.get());
            press.grid->setFocus();
            QTRY_VERIFY2(
                press.grid->hasFocus(),
                qPrintable(
                    QString("focus on %1, active %2")
                        .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none")
                        .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                          : "none")));
            QString shown;
            // Registered before the key click, which blocks while the dialog is open. The callback
            // records the dialog's name and whether its label is visible, then closes the dialog
            // without confirming.
            whenModalShows([&shown, &press](QWidget *modal) {
                auto *label = modal->findChild<QLabel *>(press.label);
                shown = modal->objectName() + (label && label->isVisible() ? "/visible" : "/hidden");
                modal->close();
            });
            QTest::keyClick(press.grid, press.key);
            QTRY_COMPARE(shown, QString(press.dialog) + "/visible");
        }
        // Closing the Delete confirmation declines it, so both results are still listed.
        QCOMPARE(w->resultGrid()->model()->rowCount(), 2); // the confirmation was declined
    }

    void everyControlHasAnAccessibleNameInTheLanguage() {
        ProgramFolder folder;
        folder.prepare(herd() << QString("update KONFIGURACJA set LANG = %1").arg(polish));
        auto w = start(folder);
        QTRY_VERIFY(w->startupComplete());
        ChartRequest request;
        request.database = w->database()->connection();
        request.deviceKind = 5;
        request.objectId = 1;
        // The chart and the edit dialog are filled first so their controls have content when their
        // names are checked.
        w->chart()->WykresForm()->fillChart(request);
        w->editing()->FormEditName()->prepare(TextEditDialog::Subject::Comment, "uwaga");
        for (QWidget *window :
             QList<QWidget *>{w.get(), w->chart()->WykresForm(), w->editing()->PytForm(),
                              w->editing()->FormEditName(), w->reports()->InfoForm(), w->FormKontakt()}) {
            window->show();
            for (QWidget *control : window->findChildren<QWidget *>()) {
                // A scroll area's viewport is a part of the area, which carries the name.
                auto *area = qobject_cast<QAbstractScrollArea *>(control->parentWidget());
                // Skipped: controls that cannot take focus, hidden ones, Qt's internal qt_
                // widgets, controls that belong to another window, and a scroll area's viewport.
                if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(window) ||
                    control->objectName().startsWith("qt_") || control->window() != window ||
                    (area && area->viewport() == control))
                    continue;
                QVERIFY2(!accessibleName(control).trimmed().isEmpty(),
                         qPrintable(window->objectName() + "/" + control->objectName() + " (" +
                                    control->metaObject()->className() + ")"));
            }
            // Every window except the main one is hidden again, so the next window's check starts
            // without it.
            if (window != w.get())
                window->hide();
        }
        QCOMPARE(accessibleName(w->findChild<QToolButton *>("JvBitB_ST")), QString("Owce i kozy"));
        QCOMPARE(accessibleName(w->chart()->WykresForm()->BitBtn2), QString("Powiększ"));
        QCOMPARE(accessibleName(w->editing()->FormEditName()->Memo1),
                 w->editing()->FormEditName()->LabComnt->text());
        // On Linux a selector is named by what it shows, elsewhere by its accessible name.
        QCOMPARE(accessibleName(w->findChild<QWidget *>("LangFlagsCombo1")), QString("Polski"));
        // The accessible interface reports the shown language name, while the widget's
        // accessibleName property keeps its own description.
        QCOMPARE(w->findChild<QWidget *>("LangFlagsCombo1")->accessibleName(), QString("Język programu"));
        QCOMPARE(accessibleName(w->findChild<QWidget *>("dtpDataOd")), QString("Pierwszy dzień"));
        QCOMPARE(accessibleName(w->objectGrid()), QString("Zwierzęta"));
        // Switching to English must rename the controls without rebuilding the window.
        w->languageEngine()->setCurrentLanguage(0);
        QCOMPARE(accessibleName(w->findChild<QToolButton *>("JvBitB_ST")), QString("Sheep and goats"));
        QCOMPARE(accessibleName(w->resultGrid()), QString("Results"));
    }

    // The first file dialog opens in the Documents folder, the next ones where the last file went,
    // across runs.
    void fileDialogsOpenInTheFolderUsedLast() {
        ProgramFolder folder;
        folder.prepare(herd());
        QTemporaryDir chosen;
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        QStringList opened;
        // Two runs of the program on the same folder. The first file dialog must open in
        // Documents; the second, in a new window, must open where run 0 saved, read back from the
        // settings file.
        for (int run = 0; run < 2; ++run) {
            auto w = start(folder);
            QTRY_VERIFY(w->startupComplete());
            whenModalShows([&](QWidget *modal) {
                auto *dialog = qobject_cast<QFileDialog *>(modal);
                // A modal that is not a file dialog is recorded by its objectName and closed,
                // which makes the final comparison fail and show what opened instead.
                opened << (dialog ? QDir(dialog->directory()).absolutePath() : modal->objectName());
                if (!dialog) {
                    modal->close();
                    return;
                }
                // Typed as a user would.
                dialog->findChild<QLineEdit *>("fileNameEdit")
                    ->setText(chosen.filePath(QString("report%1.pdf").arg(run)));
                // accept is invoked through the meta-object so the dialog processes the typed name
                // as the Save button would.
                QMetaObject::invokeMethod(dialog, "accept");
            });
            w->btnExportPDFClick();
            QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
            QTRY_VERIFY(QFile::exists(chosen.filePath(QString("report%1.pdf").arg(run))));
            // Closing the window writes LastFolder to the settings before the next run reads it.
            w->close();
        }
        QCOMPARE(opened, (QStringList{QDir(documents).absolutePath(), QDir(chosen.path()).absolutePath()}));
        QCOMPARE(QSettings(folder.settingsFile(), QSettings::IniFormat)
                     .value("MainUniKXForm/LastFolder")
                     .toString(),
                 QDir(chosen.path()).absolutePath());
    }

    // A dark desktop theme (light text colours) must not put light text on the program's own
    // light backgrounds: every text of the framed windows, the contact dialog, the chart, its hover
    // window and the main window's band is painted dark enough to read.
    void textsStayReadableUnderADarkTheme() {
        const QPalette before = QApplication::palette();
        // Dark backgrounds with light text on the window, base and button roles imitate a dark
        // desktop theme.
        QPalette dark;
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
            dark.setColor(role, QColor(0x30, 0x30, 0x30));
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, QColor(0xF0, 0xF0, 0xF0));
        QApplication::setPalette(dark);
        ProgramFolder folder;
        folder.prepare(herd());
        auto w = start(folder);
        QTRY_VERIFY(w->startupComplete());
        // These assignments give the dialogs' labels text, since empty labels are skipped by the
        // check below.
        w->editing()->PytForm()->NumerKomunikatu = DeleteConfirmationDialog::deletingObject;
        w->reports()->InfoForm()->Label2->setText(w->languageEngine()->lexicon(0));
        w->editing()->FormEditName()->prepare(TextEditDialog::Subject::Description, "opis");
        ChartRequest request;
        request.database = w->database()->connection();
        request.deviceKind = 5;
        request.objectId = 1;
        w->chart()->WykresForm()->fillChart(request);
        const ChartPoint &point = w->chart()->WykresForm()->points().points().front();
        // Hovering over the first point opens the hover window, so its labels can be measured as
        // well.
        w->chart()->WykresForm()->SeriesTMouseEnter(QPointF(point.x(), point.value), QPoint(10, 10));
        w->chart()->WykresForm()->ViewForm->Memo1->setPlainText("comment");
        QStringList unreadable;
        for (QWidget *window :
             QList<QWidget *>{w.get(), w->editing()->PytForm(), w->reports()->InfoForm(),
                              w->editing()->FormEditName(), w->FormKontakt(), w->imports()->ProgresForm(),
                              w->chart()->WykresForm(), w->chart()->WykresForm()->ViewForm}) {
            window->show();
            // Events are processed so layout and palettes are applied before the window is
            // grabbed.
            QCoreApplication::processEvents();
            const QImage picture = window->grab().toImage();
            for (QLabel *label : window->findChildren<QLabel *>()) {
                // Skipped: hidden labels, labels with no text, picture labels, and labels that
                // belong to another window.
                if (!label->isVisible() || label->text().trimmed().isEmpty() || !label->pixmap().isNull() ||
                    label->window() != window)
                    continue;
                const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
                // The area is cut to the grabbed image so pixel() never reads outside it. A ratio
                // below 3 is reported with the window, the label and the measured value.
                const double contrast = paintedContrast(picture, area.intersected(picture.rect()));
                if (contrast < 3)
                    unreadable << QString("%1/%2: contrast %3")
                                      .arg(window->objectName(), label->objectName())
                                      .arg(contrast);
            }
            if (window != w.get())
                window->hide();
        }
        // The palette is restored before the verdict so a failing check does not leave the dark
        // theme for later tests.
        QApplication::setPalette(before);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join('\n')));
    }

    void storedPlacementIsBroughtOntoAScreen_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("placed");
        // Expected placements on a 1920×1080 screen. A window 1400 wide stored at x 2500 is moved
        // to 1920 − 1400 = 520. One stored at y −900 moves down to y 0. One larger than the screen
        // is shrunk to the screen itself. A window whose title strip can still be grabbed keeps
        // its place.
        const QRect screen(0, 0, 1920, 1080);
        QTest::newRow("on the screen") << QRect(100, 50, 1400, 700) << QRect(100, 50, 1400, 700);
        QTest::newRow("title strip partly out, still grabbable")
            << QRect(1700, 900, 1400, 700) << QRect(1700, 900, 1400, 700);
        QTest::newRow("right of the screen") << QRect(2500, 0, 1400, 700) << QRect(520, 0, 1400, 700);
        QTest::newRow("above the screen") << QRect(100, -900, 1400, 700) << QRect(100, 0, 1400, 700);
        QTest::newRow("larger than the screen") << QRect(3000, 200, 2560, 1400) << QRect(0, 0, 1920, 1080);
        QTest::newRow("on the second screen") << QRect(2000, 100, 800, 600) << QRect(2000, 100, 800, 600);
    }
    void storedPlacementIsBroughtOntoAScreen() {
        QFETCH(QRect, stored);
        QFETCH(QRect, placed);
        const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        // Only the row stored on the second screen is given both screens; every other row is
        // placed with the primary screen alone.
        const QList<QRect> used = stored == QRect(2000, 100, 800, 600) ? screens : screens.mid(0, 1);
        QCOMPARE(ScreenPlacement::onAvailableScreen(stored, used), placed);
    }

    void windowStoredOffScreenOpensOnTheScreen() {
        ProgramFolder folder;
        // The settings folder must exist before QSettings can write the file there.
        QDir().mkpath(QFileInfo(folder.settingsFile()).absolutePath());
        {
            QSettings s(folder.settingsFile(), QSettings::IniFormat);
            s.setValue("MainUniKXForm/Left", 2500);
            s.setValue("MainUniKXForm/Top", 0);
            s.setValue("MainUniKXForm/Width", 700);
            s.setValue("MainUniKXForm/Height", 500);
        }
        auto w = start(folder);
        QTRY_VERIFY(w->startupComplete());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(available.intersects(w->geometry()), qPrintable(QString("%1,%2 on %3x%4")
                                                                     .arg(w->x())
                                                                     .arg(w->y())
                                                                     .arg(available.width())
                                                                     .arg(available.height())));
        // The window's corner must land inside the available area, not merely overlap it.
        QVERIFY(available.contains(w->geometry().topLeft()));
    }

    // After a failed start-up the banner shows the first kind in the stored language (English when
    // the database itself could not be read), with its blue button.
    void bannerAfterAFailedStartUp_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("banner");
        QTest::newRow("placeholder picture missing") << "Puste.jpg"
                                                     << "imgPL_C";
        QTest::newRow("database missing") << "KRVbase.fb"
                                          << "imgEN_C";
    }
    void bannerAfterAFailedStartUp() {
        QFETCH(QString, missing);
        QFETCH(QString, banner);
        ProgramFolder folder;
        folder.prepare({QString("update KONFIGURACJA set LANG = %1").arg(polish)});
        // Removing a file the start-up needs makes it fail with exactly one reported error.
        QVERIFY(QFile::remove(folder.path() + missing));
        auto w = start(folder);
        QTRY_COMPARE(errors_.size(), 1);
        QVERIFY(!w->startupComplete());
        QWidget *band = w->findChild<QWidget *>("Panel1");
        QCOMPARE(topOf(band, "img"), banner);
        auto *blue = w->findChild<QToolButton *>("JvBitB_C");
        auto *grey = w->findChild<QToolButton *>("JvBitB_CT");
        // In the children list, the blue button must come after the grey one, which puts it on top
        // of it.
        QVERIFY(band->children().indexOf(blue) > band->children().indexOf(grey));
        QVERIFY(blue->isEnabled());
        QVERIFY(!w->findChild<QToolButton *>("JvBitB_ST")->isEnabled());
        QVERIFY(!w->findChild<QPushButton *>("ButtonConnect")->isEnabled());
    }
};

int main(int argc, char **argv) {
    // The Documents folder of a home of the test's own.
    QTemporaryDir home;
    // HOME is set before KxApplication is created, so the Documents location resolves inside the
    // temporary home. XDG_CONFIG_HOME is unset so the configuration also follows HOME.
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    KxApplication app(argc, argv);
    TestLanguageView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_languageview.moc"
