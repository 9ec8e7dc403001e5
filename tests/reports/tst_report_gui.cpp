/*
 * Runs the report commands and the preview window as a user would, against a TestDatabase and the
 * shipped templates. Where a test does not inspect a file dialog, ReportCommands gets an
 * ask-file-name callback in place of the dialog; it returns a path and may set the format. Where
 * the dialog matters, or the preview is modal, a zero-delay QTimer::singleShot queued before the
 * call runs inside the modal event loop, inspects the window and closes it. Written files land in
 * one temporary folder, out_, and are read back through PdfText, pdfinfo, a Python reader or their
 * file permissions.
 */
#include "KxError.h"
#include "MeasurementReport.h"
#include "MemoryDataset.h"
#include "PdfText.h"
#include "ReportCommands.h"
#include "ReportPreview.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>

namespace {

const QString programFolder = QStringLiteral(KX_SOURCE_DIR "/resources/program");

// A report of `rows` results of one object, made from the English template without a database.
PreparedReport memoryReport(int rows) {
    MemoryDataset objects("frxDBObiekty");
    MemoryDataset results("frxDBWyniki");
    objects.setRecords({{{"NAZWA_DEV", "Mina"}, {"OPIS", "A calm cow"}}});
    QVector<MemoryDataset::Record> records;
    // Adds one result per day from 1 January 2024 at 08:00, with DANE2 equal to its index; 150
    // rows fill four pages in the preview test.
    for (int i = 0; i < rows; ++i)
        records.append({{"DATACZAS", QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addDays(i)},
                        {"DANE2", i},
                        {"REZC", "ok"}});
    results.setRecords(records);
    ReportEngine engine;
    engine.loadFromFile(programFolder + "/KorvKXrep_en.fr3");
    engine.setDataset(&objects);
    engine.setDataset(&results);
    // No record-moved callback is set, so the one object gets all the rows.
    return engine.prepare();
}

} // namespace

class TestReportGui : public QObject {
    Q_OBJECT

private slots:
    void exportPdfDoesNothingWhenCancelled();
    void exportPdfWritesTheChosenFile();
    void exportPdfShowsItsProgress();
    void flatTableFormatsFromTheSaveDialog_data();
    void flatTableFormatsFromTheSaveDialog();
    void exportPdfWithMissingTemplateWritesNothing();
    void saveDialogOffersPdf();
    void dataSaveDialogOpensOnTheLastFormatAndReportsTheChosenOne();
    void previewNavigatesZoomsAndExports();
    void previewOpensAtPageWidth();
    void reportShowsPreviewWithItsExports_data();
    void reportShowsPreviewWithItsExports();
    void previewTextExportKeepsTheFileFormats();
    void bareNameGetsTheFormatsExtension_data();
    void bareNameGetsTheFormatsExtension();
    void everyExportFileGetsTheSamePermissions();

private:
    // One folder serves every slot of the object, so files from earlier tests stay in it. Slots
    // run in the order they are declared.
    QTemporaryDir out_;
};

void TestReportGui::exportPdfDoesNothingWhenCancelled() {
    TestDatabase db;
    MeasurementReport report(db.db(), programFolder);
    ReportCommands commands(nullptr, report);
    // An empty name is how the callback answers a cancelled dialog.
    commands.setAskFileName([](QWidget *, SaveQuestion &) { return QString(); });
    commands.exportPdf(ReportSubject{});
    // Cancelling stops the export before the template is loaded or the objects query is opened,
    // and no file is written. The empty-folder check holds because this slot is declared, and so
    // run, first.
    QVERIFY(!report.frxReport1().isLoaded());
    QVERIFY(!report.FDQfrxObiekty().isActive());
    QCOMPARE(QDir(out_.path()).entryList(QDir::Files).size(), 0);
}

void TestReportGui::exportPdfWritesTheChosenFile() {
    TestDatabase db;
    MeasurementReport report(db.db(), programFolder);
    const QString file = out_.filePath("wydruk.pdf");
    ReportCommands commands(nullptr, report);
    commands.setAskFileName([&](QWidget *, SaveQuestion &) { return file; });
    commands.exportPdf(ReportSubject{5, 1});
    const QStringList pages = PdfText::pages(file);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains("Wyniki pomiarów"));
    // pdfinfo reads the title and PDF version from the file. With -meta it prints the XMP
    // metadata, where the creator must be KX_Data.
    const QString info = PdfText::run("pdfinfo", {file});
    QVERIFY2(info.contains("Title:           Wyniki pomiarów"), qPrintable(info));
    QVERIFY(info.contains("PDF version:     1.6"));
    QVERIFY(
        PdfText::run("pdfinfo", {"-meta", file}).contains("<dc:creator><rdf:Seq><rdf:li>KX_Data</rdf:li>"));
}

// While the PDF is written its progress window shows the pages done out of the report's pages.
void TestReportGui::exportPdfShowsItsProgress() {
    TestDatabase db;
    // One object with 150 results, enough for at least four pages.
    db.exec("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI1, REZI2) values (1, 5, 1, 'Mina', "
            "0, 1)");
    for (int i = 0; i < 150; ++i)
        db.exec(
            QString("insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1, REZC) values (1, '2024-01-01 "
                    "00:00', %1, %1, 1, "
                    "'row %1')")
                .arg(i));
    MeasurementReport report(db.db(), programFolder);
    const QString file = out_.filePath("progress.pdf");
    int shownMaximum = 0;
    bool shown = false;
    QTimer watch;
    // Each tick looks for the visible progress dialog by its object name and keeps the largest
    // maximum it has shown.
    connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(window);
                progress && progress->objectName() == "ExportProgress" && progress->isVisible()) {
                shown = true;
                shownMaximum = std::max(shownMaximum, progress->maximum());
            }
    });
    // A zero interval fires whenever the event loop runs, so the watch sees the dialog only if the
    // export lets events through while it writes.
    watch.start(0);
    ReportCommands commands(nullptr, report);
    commands.setAskFileName([&](QWidget *, SaveQuestion &) { return file; });
    commands.exportPdf(ReportSubject{});
    watch.stop();
    QVERIFY(shown);
    // The dialog's maximum must equal the page count of the written file.
    QCOMPARE(shownMaximum, PdfText::pages(file).size());
    QVERIFY(shownMaximum >= 4);
    // Once the export returns, the progress window must be hidden.
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!(window->objectName() == "ExportProgress" && window->isVisible()));
}

void TestReportGui::exportPdfWithMissingTemplateWritesNothing() {
    TestDatabase db;
    QTemporaryDir emptyProgramFolder;
    // An empty program folder means no template can be found.
    MeasurementReport report(db.db(), emptyProgramFolder.path());
    const QString file = out_.filePath("never.pdf");
    ReportCommands commands(nullptr, report);
    commands.setAskFileName([&](QWidget *, SaveQuestion &) { return file; });
    QVERIFY_THROWS_EXCEPTION(KxError, commands.exportPdf(ReportSubject{}));
    // The error comes before the file is created, so nothing is left on disk.
    QVERIFY(!QFile::exists(file));
}

void TestReportGui::saveDialogOffersPdf() {
    QStringList filters;
    QString suffix;
    // Runs once the modal dialog of askInDialog has started its own event loop; reject makes
    // askInDialog return an empty string.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QString("dlgSavePDF"));
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        dialog->reject();
    });
    SaveQuestion pdf{SaveQuestion::Kind::Pdf};
    QCOMPARE(ReportCommands::askInDialog(nullptr, pdf), QString());
    QCOMPARE(filters, QStringList{"Acrobat Reader (*.pdf)"});
    QCOMPARE(suffix, QString("pdf"));
}

void TestReportGui::dataSaveDialogOpensOnTheLastFormatAndReportsTheChosenOne() {
    QStringList filters;
    QString openedOn;
    const QString file = out_.filePath("data.txt");
    // Reads the filter the dialog opened on, then picks the text filter and a file and accepts, as
    // a user would.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QString("dlgSaveExport"));
        filters = dialog->nameFilters();
        openedOn = dialog->selectedNameFilter();
        dialog->selectNameFilter("Text file (*.txt)");
        dialog->selectFile(file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    SaveQuestion question{SaveQuestion::Kind::Data, ExportFormat::OpenDocument};
    // The question opens on the format it holds, OpenDocument, and comes back holding the format
    // picked in the dialog.
    QCOMPARE(ReportCommands::askInDialog(nullptr, question), file);
    QCOMPARE(filters, (QStringList{"Microsoft Excel (*.xls)", "Open Office Calc (*.ods)", "Text file (*.txt)",
                                   "Excel workbook (*.xlsx)", "CSV UTF-8 (*.csv)"}));
    QCOMPARE(openedOn, QString("Open Office Calc (*.ods)"));
    QCOMPARE(question.format, ExportFormat::Text);
}

void TestReportGui::previewNavigatesZoomsAndExports() {
    // 150 results make four pages.
    ReportPreview preview(memoryReport(150));
    QString exportedTo;
    int exportedPages = 0;
    preview.addExport("PDF", "Acrobat Reader (*.pdf)", "pdf",
                      [&](const PreparedReport &report, const QString &file) {
                          exportedTo = file;
                          exportedPages = report.pageCount();
                      });
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));

    auto *pageNumber = preview.findChild<QSpinBox *>("edtPage");
    auto *pageCount = preview.findChild<QLabel *>("lblPageCount");
    // The label shows the total. The spin box counts from 1 and currentPage counts from 0, so the
    // last page is 3 in currentPage and 4 in the box.
    QVERIFY(pageCount->text().contains("of 4"));
    preview.findChild<QAction *>("actLastPage")->trigger();
    QCOMPARE(preview.currentPage(), 3);
    QCOMPARE(pageNumber->value(), 4);
    preview.findChild<QAction *>("actNextPage")->trigger();
    // Next on the last page stays there.
    QCOMPARE(preview.currentPage(), 3);
    // Setting the box to 2 moves to page index 1, so the box drives the view as well as following
    // it.
    pageNumber->setValue(2);
    QCOMPARE(preview.currentPage(), 1);

    auto *page = preview.findChild<QLabel *>("PreviewPage");
    preview.setZoom(1.0);
    const int full = page->pixmap().width();
    preview.findChild<QAction *>("actZoomOut")->trigger();
    QVERIFY(page->pixmap().width() < full);
    // Zoom out steps from 1.0 to 0.75, and the page pixmap gets narrower.
    QCOMPARE(preview.effectiveZoom(), 0.75);

    // The save action opens a file dialog. This timer fills in a name and accepts it, and the
    // export callback then gets that file and the whole four-page report.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectFile(out_.filePath("saved.pdf"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    preview.findChild<QAction *>("actSave")->trigger();
    QCOMPARE(exportedTo, out_.filePath("saved.pdf"));
    QCOMPARE(exportedPages, 4);

    // Saves a screenshot only when KX_SCREENSHOTS names a folder.
    if (qEnvironmentVariableIsSet("KX_SCREENSHOTS"))
        preview.grab().save(qEnvironmentVariable("KX_SCREENSHOTS") + "/preview.png");
}

// The zoom box says "Page width" when the preview opens, so the page fills the width of the view
// at once, not as a thumbnail drawn before the view was laid out.
void TestReportGui::previewOpensAtPageWidth() {
    ReportPreview preview(memoryReport(3));
    QCOMPARE(preview.findChild<QComboBox *>("cbZoom")->currentText(), QString("Page width"));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QApplication::processEvents();

    const QImage shot = preview.grab().toImage();
    // The page's white margins mark its edges.
    const int middle = shot.height() / 2;
    int left = shot.width(), right = -1;
    for (int x = 0; x < shot.width(); ++x)
        if (shot.pixelColor(x, middle) == Qt::white) {
            left = std::min(left, x);
            right = x;
        }
    // The page must span more than 8/10 of the window, so in a 1000 px window it needs more than
    // 800 px. With no white pixel at all, right - left is negative and the check fails.
    QVERIFY2(right - left > shot.width() * 8 / 10,
             qPrintable(QString("page %1 px wide in a %2 px window").arg(right - left).arg(shot.width())));
}

void TestReportGui::reportShowsPreviewWithItsExports_data() {
    QTest::addColumn<bool>("excel");
    QTest::addColumn<bool>("calc");
    QTest::addColumn<QStringList>("offered");
    // Writing a file needs no other program: every format is offered either way.
    QTest::newRow("no spreadsheet program")
        << false << false << QStringList{"PDF",       "JPEG",           "Microsoft Excel", "Open Office Calc",
                                         "Text file", "Excel workbook", "CSV (UTF-8)"};
    // The two flags are passed to ReportCommands, and both rows expect the same seven exports.
    QTest::newRow("both") << true << true
                          << QStringList{"PDF",       "JPEG",           "Microsoft Excel", "Open Office Calc",
                                         "Text file", "Excel workbook", "CSV (UTF-8)"};
}

void TestReportGui::reportShowsPreviewWithItsExports() {
    QFETCH(bool, excel);
    QFETCH(bool, calc);
    QFETCH(QStringList, offered);
    TestDatabase db;
    MeasurementReport report(db.db(), programFolder);
    QStringList labels;
    QString title;
    // The preview is shown modally. This timer runs inside its loop, reads the title and the
    // export menu labels, and closes it with accept.
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
        QVERIFY(preview);
        title = preview->windowTitle();
        for (QAction *action : preview->findChild<QMenu *>("mnuExport")->actions())
            labels << action->text();
        preview->accept();
    });
    // {excel, calc} are the two row flags; showReport returns once the preview is closed.
    ReportCommands(nullptr, report, {excel, calc}).showReport(ReportSubject{5, 5});
    QCOMPARE(title, QString("Результаты измерений"));
    QCOMPARE(labels, offered);
    // Unlike a cancelled export, showing the report leaves the template loaded.
    QVERIFY(report.frxReport1().isLoaded());
}

void TestReportGui::flatTableFormatsFromTheSaveDialog_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");
    QTest::newRow("xlsx") << int(ExportFormat::Xlsx) << "data.xlsx";
    QTest::newRow("csv") << int(ExportFormat::Csv) << "data.csv";
}

// The two newer formats, chosen in the data save dialog, need no spreadsheet program and write
// the flat table with the header row of the program's language.
void TestReportGui::flatTableFormatsFromTheSaveDialog() {
    QFETCH(int, format);
    QFETCH(QString, file);
    TestDatabase db;
    db.exec("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, OPIS, REZI1, REZI2) "
            "values (1, 5, 1, 'Бурёнка', 'Łaciata', 0, 1)");
    db.exec(
        "insert into WYNIKI (IDOB, DATACZAS, DANE2, REZI1, REZC) values (1, '2024-03-05 14:07', 100.1, 1, "
        "'ok, \"fine\"')");
    // Two results are inserted, but only one data row is expected below: this one, with REZI1 0,
    // is left out of the export.
    db.exec("insert into WYNIKI (IDOB, DATACZAS, DANE2, REZI1, REZC) values (1, '2024-03-06 09:30', 7, 0, "
            "'unmarked')");
    MeasurementReport report(db.db(), programFolder);
    const QString path = out_.filePath(file);
    ReportCommands commands(nullptr, report);
    commands.setAskFileName([&](QWidget *, SaveQuestion &question) {
        question.format = ExportFormat(format);
        return path;
    });
    ReportSubject subject{5, 1};
    // The captions become the header row of the file.
    subject.tableCaptions = {"Zwierzę", "Opis", "Data i godzina", "Wynik", "Komentarz"};
    QVERIFY(commands.exportData(subject));

    QProcess reader;
    // A Python script reads the file and prints its rows as JSON. The test waits up to 60 seconds
    // and needs exit code 0.
    reader.start("/usr/bin/python3", {KX_SOURCE_DIR "/tests/reports/export/read_table.py",
                                      ExportFormat(format) == ExportFormat::Xlsx ? "xlsx" : "csv", path});
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.exitCode(), 0);
    const QJsonArray rows =
        QJsonDocument::fromJson(reader.readAllStandardOutput()).object()["rows"].toArray();
    // The header row plus the one exported result.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].toArray().first().toString(), QString("Zwierzę"));
    const QJsonArray row = rows[1].toArray();
    QCOMPARE(row[0].toString(), QString("Бурёнка"));
    QCOMPARE(row[1].toString(), QString("Łaciata"));
    // The date is written as a date and read back in ISO form.
    QCOMPARE(row[2].toString(), QString("2024-03-05T14:07:00"));
    QCOMPARE(row[3].toVariant().toString(), QString("100.1"));
    // The comma and the quotes stay inside one field.
    QCOMPARE(row[4].toString(), QString("ok, \"fine\""));
}

// The preview shows a French reader "05/03/2024" and "100,1"; the text file saved from it is read
// by other programs and keeps "05.03.2024" and "100.1".
void TestReportGui::previewTextExportKeepsTheFileFormats() {
    TestDatabase db;
    db.exec("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, OPIS, REZI1, REZI2) "
            "values (1, 5, 1, 'Mina', '', 0, 1)");
    db.exec("insert into WYNIKI (IDOB, DATACZAS, DANE2, REZI1, REZC) values (1, '2024-03-05 14:07', 100.1, "
            "1, 'ok')");
    MeasurementReport report(db.db(), programFolder);
    const QString file = out_.filePath("from-preview.txt");
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
        QVERIFY(preview);
        // This inner timer is queued before the export action is triggered, so it runs inside the
        // file dialog the action opens, names the file and accepts it.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        for (QAction *action : preview->findChild<QMenu *>("mnuExport")->actions())
            if (action->text() == "Text file")
                action->trigger();
        // accept closes the preview after the export returns, which lets showReport below return.
        preview->accept();
    });
    ReportCommands(nullptr, report).showReport(ReportSubject{5, 3});

    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // Fields are joined with semicolons and one of them is empty. The date keeps the template's
    // display format with dots.
    QVERIFY2(text.contains("05.03.2024    14:07;;100.1;ok"), text.constData());
}

namespace {

// One ticked animal with one ticked result.
void tickedHerd(TestDatabase &db) {
    db.exec("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, OPIS, REZI1, REZI2) "
            "values (1, 5, 1, 'Mina', '', 0, 1)");
    db.exec("insert into WYNIKI (IDOB, DATACZAS, DANE2, REZI1, REZC) values (1, '2024-03-05 14:07', 100.1, "
            "1, 'ok')");
}

} // namespace

void TestReportGui::bareNameGetsTheFormatsExtension_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("suffix");
    // One row per export format, named by its suffix.
    for (const ExportFormatInfo &format : ExportFormats::all())
        QTest::newRow(qPrintable(format.suffix)) << int(format.format) << format.suffix;
}

// A name typed without an extension gets the chosen format's; the dialog offers the kind's name
// and the day as the file name.
void TestReportGui::bareNameGetsTheFormatsExtension() {
    QFETCH(int, format);
    QFETCH(QString, suffix);
    TestDatabase db;
    tickedHerd(db);
    MeasurementReport report(db.db(), programFolder);
    ReportCommands commands(nullptr, report);
    QString offered;
    // Records the name the dialog would offer, then sets the row's format and returns a name
    // without an extension.
    commands.setAskFileName([&](QWidget *, SaveQuestion &question) {
        offered = question.defaultName;
        question.format = ExportFormat(format);
        return out_.filePath("bare-" + suffix);
    });
    QString saved;
    commands.setSaved([&](const QString &file, bool) { saved = file; });
    ReportSubject subject{5, 2};
    subject.kindName = "Rinder und Pferde";
    QVERIFY(commands.exportData(subject));
    // The saved callback reports the file actually written: "bare-" plus the suffix, with a dot
    // and the suffix added.
    QCOMPARE(saved, out_.filePath("bare-" + suffix + "." + suffix));
    QVERIFY(QFileInfo(saved).size() > 0);
    // The offered name is read before this callback changes the format, so it ends in .xls
    // whatever row runs. It is the kind name, a space and today's date in ISO form.
    QCOMPARE(offered, "Rinder und Pferde " + QDate::currentDate().toString(Qt::ISODate) + ".xls");

    // a name with an extension of its own is kept as typed
    commands.setAskFileName([&](QWidget *, SaveQuestion &question) {
        // This name already ends in .dat, which is not the format's suffix, and it is kept as
        // typed.
        question.format = ExportFormat(format);
        return out_.filePath("named-" + suffix + ".dat");
    });
    QVERIFY(commands.exportData(subject));
    QCOMPARE(saved, out_.filePath("named-" + suffix + ".dat"));
}

// Every export file is made with the permissions a new file of the user gets.
void TestReportGui::everyExportFileGetsTheSamePermissions() {
    TestDatabase db;
    tickedHerd(db);
    MeasurementReport report(db.db(), programFolder);
    ReportCommands commands(nullptr, report);
    commands.setSaved([](const QString &, bool) {});
    // A umask of 022 makes a new file rw-r--r--. The old mask is put back before the checks.
    const mode_t oldMask = ::umask(022);
    QStringList modes;
    for (const ExportFormatInfo &format : ExportFormats::all()) {
        const QString file = out_.filePath("mode." + format.suffix);
        commands.setAskFileName([&](QWidget *, SaveQuestion &question) {
            question.format = format.format;
            return file;
        });
        QVERIFY(commands.exportData(ReportSubject{}));
        // Each entry is the suffix followed by the permission flags in hex, so a failure lists
        // every file's mode.
        modes << format.suffix + ' ' + QString::number(QFileInfo(file).permissions(), 16);
    }
    const QString pdf = out_.filePath("mode.pdf");
    commands.setAskFileName([&](QWidget *, SaveQuestion &) { return pdf; });
    commands.exportPdf(ReportSubject{});
    modes << "pdf " + QString::number(QFileInfo(pdf).permissions(), 16);
    ::umask(oldMask);
    const QString expected = QString::number(QFileInfo(pdf).permissions(), 16);
    // ReadOwner, WriteOwner, ReadUser, WriteUser, ReadGroup and ReadOther add up to 0x6644, so the
    // PDF must show 6644 and every data file must match it.
    QCOMPARE(expected, QString::number(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                           QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther,
                                       16));
    for (const QString &mode : modes)
        QVERIFY2(mode.endsWith(' ' + expected), qPrintable(modes.join(", ")));
}

QTEST_MAIN(TestReportGui)
#include "tst_report_gui.moc"
