// Every window in every language, with the program's real fonts: each caption, label, button,
// list title and message must have the room to show whole, and no control may be covered.
#include "ChartHoverWindow.h"
#include "ChartWindow.h"
#include "ContactDialog.h"
#include "Database.h"
#include "DeleteConfirmationDialog.h"
#include "FixedSpreadsheetProbe.h"
#include "ImportProgressWindow.h"
#include "KxApplication.h"
#include "LanguageEngine.h"
#include "MainUniKX.h"
#include "ProgramFolder.h"
#include "ProgramFont.h"
#include "ProgressView.h"
#include "ReportPreview.h"
#include "TextEditDialog.h"
#include "TextFit.h"
#include "UnInfo.h"

#include <QLabel>
#include <QtTest>

namespace {

// These are the rows the program folder's database is filled with: one object of device kind 5
// with id 1, and one result for it. The chart check later draws that result and hovers over it.
QStringList herd() {
    return {"insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, OPIS, REZI2) values (1, 5, 1, 'Mucka', "
            "'Łaciata', 1)",
            "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1, REZC) values (1, '2021-03-05 14:07', "
            "412.5, 1, 1, 'x')"};
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT

    ProgramFolder folder_;
    // The window is made once in initTestCase and reused by every test and row, so the language
    // and size that one sets carry over to the next. cleanupTestCase resets it.
    std::unique_ptr<TMainUniKXForm> main_;

    // Shows `window`, checks it and hides it again; the problems are reported with the window's
    // name and the language.
    QStringList check(QWidget *window, const QString &what) {
        window->show();
        // Processing events lets the show and layout events run, so the widgets are measured at
        // their real sizes.
        QCoreApplication::processEvents();
        QStringList problems;
        for (const QString &problem : TextFit::cutTexts(window))
            problems << what + ": " + problem;
        // The main window is left shown, because the later checks in this row and the following
        // rows keep using it.
        if (window != main_.get())
            window->hide();
        return problems;
    }

private slots:
    void initTestCase() {
        ProgramFont::install();
        folder_.prepare(herd());
        // Every error the program reports becomes an immediate test failure that carries the
        // message.
        KxApplication::setErrorSink([](const QString &m) { QFAIL(qPrintable(m)); });
        main_ = std::make_unique<TMainUniKXForm>(MainWindowPlaces{
            folder_.path(), folder_.settingsFile(), std::make_shared<FixedSpreadsheetProbe>(true, true)});
        main_->show();
        // QTRY_VERIFY runs the event loop and polls until start-up has finished, so no test begins
        // on a half-built window.
        QTRY_VERIFY(main_->startupComplete());
        // The language rows assume exactly six languages, so a missing or extra language file
        // fails here first.
        QCOMPARE(main_->languageEngine()->languageCount(), 6);
    }

    void everyTextShowsWhole_data() {
        QTest::addColumn<int>("language");
        for (int language = 0; language < 6; ++language)
            QTest::newRow(qPrintable(main_->languageEngine()->isoCode(language))) << language;
    }
    void everyTextShowsWhole() {
        QFETCH(int, language);
        TMainUniKXForm &w = *main_;
        w.languageEngine()->setCurrentLanguage(language);
        w.LangFlagsCombo1ChangeLanguage(language);
        // A failure at this fixed size of 1400 by 662 reports the language. Other widths are
        // covered by noControlIsCoveredAtAnyWidth.
        w.resize(1400, 662);
        QStringList problems = check(&w, "main window");

        // One editor serves both subjects, so it is prepared and checked once for each.
        w.editing()->FormEditName()->prepare(TextEditDialog::Subject::Description, "opis");
        problems << check(w.editing()->FormEditName(), "description editor");
        w.editing()->FormEditName()->prepare(TextEditDialog::Subject::Comment, "uwaga");
        problems << check(w.editing()->FormEditName(), "comment editor");

        for (int message :
             {DeleteConfirmationDialog::deletingRecords, DeleteConfirmationDialog::deletingObject}) {
            // NumerKomunikatu chooses the message that the confirmation shows, so each of the two
            // messages is checked.
            w.editing()->PytForm()->NumerKomunikatu = message;
            problems << check(w.editing()->PytForm(), QString("confirmation %1").arg(message));
        }

        for (ProgressLabel label :
             {ProgressLabel::LabSearch, ProgressLabel::LabelFTDI, ProgressLabel::LabImport,
              ProgressLabel::LabNodevice, ProgressLabel::LabError}) {
            // Only the label under test is visible, so each progress message is measured on its
            // own.
            for (ProgressLabel other :
                 {ProgressLabel::LabSearch, ProgressLabel::LabelFTDI, ProgressLabel::LabImport,
                  ProgressLabel::LabNodevice, ProgressLabel::LabError})
                w.imports()->ProgresForm()->setLabelVisible(other, other == label);
            problems << check(w.imports()->ProgresForm(),
                              "progress " + w.imports()->ProgresForm()->label(label)->objectName());
        }

        for (int item : {0, 1}) {
            // The zero-delay check is queued before DlgShow, so it runs once the information
            // window is up. It then closes the window, which lets DlgShow return.
            QTimer::singleShot(0, [&] {
                problems << check(w.reports()->InfoForm(), QString("information %1").arg(item));
                w.reports()->InfoForm()->close();
            });
            w.reports()->InfoForm()->DlgShow(w.languageEngine()->lexicon(item));
        }

        problems << check(w.FormKontakt(), "contact");

        ChartRequest request;
        request.database = w.database()->connection();
        request.programPath = w.data().ProgramPath;
        request.deviceKind = 5;
        request.objectId = 1;
        request.objectName = "Mucka";
        request.conventions = DisplayConventions::forLanguage(w.GetActLangNbr());
        w.chart()->WykresForm()->fillChart(request);
        problems << check(w.chart()->WykresForm(), "chart");
        // The first drawn point is the single result row inserted by herd.
        const ChartPoint &point = w.chart()->WykresForm()->points().points().front();
        // Entering that point with the mouse opens the hover window, ViewForm, which is checked
        // next.
        w.chart()->WykresForm()->SeriesTMouseEnter(QPointF(point.x(), point.value), QPoint(10, 10));
        problems << check(w.chart()->WykresForm()->ViewForm, "hover");

        PreparedReport pages;
        pages.pages.resize(12);
        ReportPreview preview(pages, &w);
        problems << check(&preview, "preview");

        // Every window is checked before the row fails, so one run lists every cut text for the
        // language.
        QVERIFY2(problems.isEmpty(), qPrintable("\n" + problems.join('\n')));
    }

    // The controls placed from the right edge stay uncovered by the wide kind picture at every width.
    void noControlIsCoveredAtAnyWidth() {
        TMainUniKXForm &w = *main_;
        w.languageEngine()->setCurrentLanguage(0);
        QStringList problems;
        // Each kind is selected in turn, because the covering picture depends on the kind shown.
        for (int kind : {5, 6, 7}) {
            w.selectKind(kind);
            // The widths include neighbouring pairs such as 1700/1701 and 1905/1906, so a change
            // at a single pixel is caught.
            for (int width : {1400, 1600, 1700, 1701, 1750, 1800, 1905, 1906, 1920, 2560}) {
                // The frame's extra width is subtracted so that `width` is the outer width. For
                // example, a 16 px frame gives resize(1384, 662) for 1400.
                w.resize(width - (w.frameGeometry().width() - w.width()), 662);
                QCoreApplication::processEvents();
                for (const QString &problem : TextFit::cutTexts(&w))
                    problems << QString("kind %1, width %2: %3").arg(kind).arg(width).arg(problem);
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable("\n" + problems.join('\n')));
    }

    // The main window is destroyed here, while the application and the program folder still exist.
    void cleanupTestCase() { main_.reset(); }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
