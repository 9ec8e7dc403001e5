// show_window LANGUAGE WINDOW: shows one of the program's windows in the language at that position
// of the selector (a small herd in a temporary program folder), prints READY once it is painted and
// stays until it is ended. screens.sh photographs it from another process.
#include "ChartWindow.h"
#include "ContactDialog.h"
#include "Database.h"
#include "DeleteConfirmationDialog.h"
#include "FixedSpreadsheetProbe.h"
#include "ImportProgressWindow.h"
#include "KxApplication.h"
#include "LanguageEngine.h"
#include "MainUniKX.h"
#include "MeasurementReport.h"
#include "ProgramFolder.h"
#include "ProgramFont.h"
#include "ProgressView.h"
#include "ReportPreview.h"
#include "TextEditDialog.h"
#include "UnInfo.h"

#include <QLabel>
#include <QTimer>
#include <cstdio>

// Exits with 2 on a wrong argument count or an unknown window name; otherwise runs until it is
// ended or the two-minute timer below quits.
int main(int argc, char **argv) {
    KxApplication app(argc, argv);
    ProgramFont::install();
    const QStringList args = app.arguments();
    // Three arguments: the program name, the language position and the window name.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: show_window LANGUAGE WINDOW\n");
        return 2;
    }
    // A language that is not a number reads as 0, the first position.
    const int language = args.at(1).toInt();
    const QString which = args.at(2);

    ProgramFolder folder;
    // The language is written into KONFIGURACJA before the main window below is built and started.
    folder.prepare({"insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, OPIS, REZI2) values (1, 5, 1, "
                    "'Mucka', 'Łaciata', 1)",
                    "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1, REZC) values (1, '2021-03-05 "
                    "14:07', 412.5, 1, 1, 'x')",
                    QString("update KONFIGURACJA set LANG = %1").arg(language)});
    TMainUniKXForm w(MainWindowPlaces{folder.path(), folder.settingsFile(),
                                      std::make_shared<FixedSpreadsheetProbe>(true, true)});
    w.move(0, 0);
    w.show();
    // Events are handled in slices of at most 20 ms until start-up has finished, so every window
    // below is prepared on a fully started main window; there is no time limit here.
    while (!w.startupComplete())
        app.processEvents(QEventLoop::AllEvents, 20);

    // The preview is owned here so it outlives app.exec(); shown stays the main window for "main",
    // which needs no branch of its own.
    std::unique_ptr<ReportPreview> preview;
    QWidget *shown = &w;
    if (which == "confirm-object" || which == "confirm-records") {
        // NumerKomunikatu chooses which of the dialog's two deletion questions it shows.
        w.editing()->PytForm()->NumerKomunikatu = which == "confirm-object"
                                                      ? DeleteConfirmationDialog::deletingObject
                                                      : DeleteConfirmationDialog::deletingRecords;
        shown = w.editing()->PytForm();
    } else if (which == "editor") {
        w.editing()->FormEditName()->prepare(TextEditDialog::Subject::Description, "opis");
        w.editing()->FormEditName()->move(200, 300);
        shown = w.editing()->FormEditName();
    } else if (which == "progress") {
        // All five labels are set, so only the FTDI one is visible, whatever the form showed
        // before.
        for (ProgressLabel label :
             {ProgressLabel::LabSearch, ProgressLabel::LabelFTDI, ProgressLabel::LabImport,
              ProgressLabel::LabNodevice, ProgressLabel::LabError})
            w.imports()->ProgresForm()->setLabelVisible(label, label == ProgressLabel::LabelFTDI);
        w.imports()->ProgresForm()->showCentredOver(&w);
        shown = w.imports()->ProgresForm();
    } else if (which == "info") {
        // The timer is armed before DlgShow, and main returns straight after it without
        // app.exec(), so READY can only be printed while DlgShow itself runs an event loop.
        QTimer::singleShot(1500, [] {
            std::printf("READY\n");
            std::fflush(stdout);
        });
        w.reports()->InfoForm()->DlgShow(w.languageEngine()->lexicon(0));
        return 0;
    } else if (which == "contact") {
        shown = w.FormKontakt();
    } else if (which == "chart") {
        ChartRequest request;
        request.database = w.database()->connection();
        request.programPath = w.data().ProgramPath;
        request.deviceKind = 5;
        request.objectId = 1;
        request.objectName = "Mucka";
        request.conventions = DisplayConventions::forLanguage(w.GetActLangNbr());
        w.chart()->WykresForm()->fillChart(request);
        shown = w.chart()->WykresForm();
    } else if (which == "preview") {
        // The herd's report in the window's language, as the Report command prepares it.
        MeasurementReport report(w.database()->connection(), w.data().ProgramPath);
        report.setDeviceKind(5);
        report.setLanguage(w.GetActLangNbr());
        report.LoadReportTemplate();
        preview = std::make_unique<ReportPreview>(report.prepare(), &w);
        preview->resize(1200, 800);
        shown = preview.get();
    } else if (which != "main") {
        std::fprintf(stderr, "unknown window %s\n", qPrintable(which));
        return 2;
    }
    // Raised and activated so nothing covers it when the other process takes the picture.
    shown->show();
    shown->raise();
    shown->activateWindow();
    // The 1.5 s delay leaves time for painting; the flush makes READY reach a reading pipe at
    // once, not when the buffer fills.
    QTimer::singleShot(1500, [] {
        std::printf("READY\n");
        std::fflush(stdout);
    });
    // If nothing ends it first, the program quits after 120 s so app.exec() returns.
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    return app.exec();
}
