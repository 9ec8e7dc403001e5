/*
 * Drives the real main window against a real database and checks what its report, PDF, chart and
 * data-export commands write. Each test builds a program folder from the same small herd, starts
 * the window with a probe that reports which spreadsheet programs exist, and swaps the save dialog
 * for a callback through reportCommands(). Tests then read the output files directly, run
 * pdftotext on PDFs, or inspect the windows that stay open afterwards. Application errors are
 * collected in errors_ through the error sink installed in init(), and most tests finish by
 * requiring that list to be empty.
 */
#include "ChartWindow.h"
#include "FixedSpreadsheetProbe.h"
#include "KxApplication.h"
#include "KxError.h"
#include "MainUniKX.h"
#include "ProgramFolder.h"
#include "ReportCommands.h"
#include "UnInfo.h"

#include <QScatterSeries>

#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

// Report, PDF and data export from the real main window against a real database.
class TestReports : public QObject {
    Q_OBJECT

    QStringList errors_;
    // Holds every output file; the directory and its contents are removed when the test object is
    // destroyed.
    QTemporaryDir out_;

    // Object 1 has REZI2 = 1 and object 2 has 0; of object 1's two results, only the first has
    // REZI1 = 1. The tests expect only marked rows in the output, so "Unmarked" and "not marked"
    // must never appear. The REZC value 'a;b "c"' contains a semicolon and quotes, which makes the
    // text export quote it.
    static QStringList markedHerd() {
        return {
            "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, OPIS, REZI2) values (1, 5, 1, "
            "'Krasula', "
            "'obora 2', 1)",
            "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) values (2, 5, 2, 'Unmarked', 0)",
            "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1, REZC) values "
            "(1, '2021-03-01 10:05', 410, 1, 1, 'a;b \"c\"')",
            "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1, REZC) values "
            "(1, '2021-03-02 11:00', 420, 2, 0, 'not marked')"};
    }

    // The two flags go straight to FixedSpreadsheetProbe, in that order. If start-up has not
    // finished within 10 s, qFatal stops the whole run rather than letting later tests run against
    // a half-built window.
    std::unique_ptr<TMainUniKXForm> start(const ProgramFolder &folder, bool excel, bool calc) {
        auto w = std::make_unique<TMainUniKXForm>(MainWindowPlaces{
            folder.path(), folder.settingsFile(), std::make_shared<FixedSpreadsheetProbe>(excel, calc)});
        w->show();
        if (!QTest::qWaitFor([&] { return w->startupComplete(); }, 10000))
            qFatal("start-up did not complete");
        return w;
    }

    // A file that cannot be opened yields "<missing>" instead of empty bytes, so a startsWith or
    // contains check fails and prints that marker.
    static QByteArray read(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    // Runs before each test, so errors_ only ever holds messages from the current test.
    void init() {
        errors_.clear();
        KxApplication::setErrorSink([this](const QString &m) { errors_ << m; });
    }

    void pdfHoldsTheMarkedData() {
        ProgramFolder folder;
        folder.prepare(markedHerd());
        auto w = start(folder, false, false);
        const QString pdf = out_.filePath("report.pdf");
        // Only the PDF question gets a path; any other kind gets an empty string, which the
        // following part of the test treats as a cancelled dialog.
        w->reportCommands()->setAskFileName([&](QWidget *, SaveQuestion &question) {
            return question.kind == SaveQuestion::Kind::Pdf ? pdf : QString();
        });
        w->btnExportPDFClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QProcess text;
        // "-" sends the text to standard output; -layout keeps the page layout, so values from one
        // row stay together.
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(content.contains("Krasula"), qPrintable(content));
        // The stored timestamp '2021-03-01 10:05' is expected in day.month.year form.
        QVERIFY(content.contains("01.03.2021"));
        QVERIFY(!content.contains("Unmarked"));
        QVERIFY(!content.contains("not marked"));

        // a cancelled dialog writes nothing
        w->reportCommands()->setAskFileName([](QWidget *, SaveQuestion &) { return QString(); });
        // The file is removed first, so the exists check below can only pass if the cancelled
        // export writes nothing.
        QFile::remove(pdf);
        w->btnExportPDFClick();
        QVERIFY(!QFile::exists(pdf));
    }

    // The note after saving: where the file is, "Show in folder", and "Open" only when a program
    // can open the file. Null when no note is shown.
    static QMessageBox *savedNote() {
        // Only visible windows count, so a note that has been closed but not yet deleted is not
        // found again.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == "SavedFileNotice" && window->isVisible())
                return qobject_cast<QMessageBox *>(window);
        return nullptr;
    }

    // close() hides each note, which drops it from savedNote() and ends the loop. Flushing
    // DeferredDelete events then destroys any note that was scheduled for deletion, before the
    // next export opens its own note.
    static void closeSavedNotes() {
        while (QMessageBox *note = savedNote())
            note->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // No format needs another program to be written: .xls is written without Excel, and the note
    // after saving offers to open the file only where a program can.
    void exportFollowsTheChosenTypeWithoutOtherPrograms() {
        ProgramFolder folder;
        folder.prepare(markedHerd());
        auto w = start(folder, false, true);
        // Closing earlier notes first means savedNote() afterwards can only find the note from
        // this export.
        auto exportAs = [&](ExportFormat format, const QString &name) {
            closeSavedNotes();
            // format and name are captured by value because the callback is stored and called
            // after exportAs has returned.
            w->reportCommands()->setAskFileName([=](QWidget *, SaveQuestion &question) {
                if (question.kind != SaveQuestion::Kind::Data)
                    return QString();
                question.format = format;
                return name;
            });
            w->btnExportDataClick();
        };

        const QString text = out_.filePath("data.txt");
        exportAs(ExportFormat::Text, text);
        const QByteArray bytes = read(text);
        QVERIFY2(bytes.contains("Krasula"), bytes.constData());
        // The field a;b "c" is wrapped in quotes and each inner quote is doubled.
        QVERIFY2(bytes.contains("\"a;b \"\"c\"\"\""), bytes.constData());
        // Lines must end in CR LF.
        QVERIFY(bytes.contains("\r\n"));
        QVERIFY(!bytes.contains("not marked"));

        const QString ods = out_.filePath("data.ods");
        exportAs(ExportFormat::OpenDocument, ods);
        // An .ods file is a ZIP package, so it must begin with "PK".
        QVERIFY(read(ods).startsWith("PK"));
        QVERIFY(savedNote());
        QVERIFY2(savedNote()->text().contains(ods), qPrintable(savedNote()->text()));
        QVERIFY(savedNote()->findChild<QPushButton *>("btnOpen")); // Calc is installed here
        QVERIFY(savedNote()->findChild<QPushButton *>("btnShowInFolder"));

        // Excel is not installed here: the file is written all the same, with no offer to open it
        const QString xls = out_.filePath("written.xls");
        exportAs(ExportFormat::Excel, xls);
        // The same leading bytes that the workbook test calls a compound file.
        QVERIFY(read(xls).startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
        QVERIFY(savedNote());
        QVERIFY(!savedNote()->findChild<QPushButton *>("btnOpen"));
        QVERIFY(savedNote()->findChild<QPushButton *>("btnShowInFolder"));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        closeSavedNotes();
    }

    void chartShowsTheCurrentObjectsMarkedResults() {
        ProgramFolder folder;
        // An extra marked result for object 1 gives it two marked results (1 Feb and 1 Mar) and
        // one unmarked result, so the chart must plot 2 points.
        folder.prepare(markedHerd() << "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values "
                                       "(1, '2021-02-01 12:00', 300, 3, 1)");
        auto w = start(folder, false, false);
        int points = -1;
        QString header;
        // actChartExecute blocks until the chart window closes, so this timer reads the series and
        // header from inside it and then calls reject() to let the call return. Without the
        // reject() the test would hang.
        QTimer::singleShot(300, this, [&] {
            points = w->chart()->WykresForm()->SeriesT->count();
            header = w->chart()->WykresForm()->findChild<QLabel *>("DBText2")->text();
            w->chart()->WykresForm()->reject();
        });
        w->actChartExecute();
        QCOMPARE(points, 2);
        QCOMPARE(header, QString("Krasula"));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }

    // The name ends in .txt, but the format set in the dialog decides the file type.
    void excelTypeWritesAWorkbookWhateverTheNameAndNothingTickedWritesNothing() {
        ProgramFolder folder;
        folder.prepare(markedHerd());
        auto w = start(folder, true, false);
        const QString workbook = out_.filePath("workbook.txt");
        w->reportCommands()->setAskFileName([&](QWidget *, SaveQuestion &question) {
            question.format = ExportFormat::Excel;
            return workbook;
        });
        w->btnExportDataClick();
        QVERIFY(read(workbook).startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))); // a compound file

        w->JvBitB_STClick(); // no marked objects of kind 6: nothing is asked, nothing written
        const QString empty = out_.filePath("empty.txt");
        bool asked = false;
        ExportFormat openedOn = ExportFormat::Text;
        w->reportCommands()->setAskFileName([&](QWidget *, SaveQuestion &question) {
            asked = true;
            openedOn = question.format;
            question.format = ExportFormat::Text;
            return empty;
        });
        QString refusal;
        // An empty selection is refused with a KxError thrown out of the command, and the save
        // dialog is never asked.
        try {
            w->btnExportDataClick();
        } catch (const KxError &e) {
            refusal = e.message();
        }
        QVERIFY(!asked);
        QVERIFY(!QFile::exists(empty));
        QVERIFY2(refusal.startsWith("Nothing is ticked"), qPrintable(refusal));

        // After the JvBitB_CTClick call the export writes a file again. The callback records the
        // format the dialog was opened on (Excel, from the first export) before switching it to
        // Text.
        w->JvBitB_CTClick();
        w->btnExportDataClick();
        QCOMPARE(openedOn, ExportFormat::Excel); // the dialog opens on the format chosen last time
        QVERIFY(QFile::exists(empty));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        closeSavedNotes();
    }

    // A termination signal closes every window (as the program's handler does) while the preview
    // or an export's progress window handles events: the window keeps its data until the
    // command has ended, the file is complete, and then the window closes.
    void closingDuringACommandWaitsForItsEnd_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("preview") << "preview";
        QTest::newRow("PDF") << "pdf";
        QTest::newRow("xls") << "xls";
    }

    // The 150 extra marked results, an hour apart and labelled "row 0" to "row 149", make the
    // report long. No events are processed between arming the zero-delay timer and calling the
    // command, so the timer can only fire inside the command, which is what closedDuringCommand
    // confirms. The file name ends in the command name, for example "pdf-closed.pdf".
    void closingDuringACommandWaitsForItsEnd() {
        QFETCH(QString, command);
        QStringList herd = markedHerd();
        for (int i = 0; i < 150; ++i)
            herd << QString("insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1, REZC) values "
                            "(1, dateadd(%1 hour to timestamp '2021-04-01 00:00'), %1, 1, 1, 'row %1')")
                        .arg(i);
        ProgramFolder folder;
        folder.prepare(herd);
        auto w = start(folder, true, false);
        const QString file = out_.filePath(command + "-closed." + command);
        w->reportCommands()->setAskFileName([&](QWidget *, SaveQuestion &question) {
            question.format = ExportFormat::Excel;
            return file;
        });
        bool closedDuringCommand = false;
        QTimer::singleShot(0, this, [&] {
            QApplication::closeAllWindows();
            closedDuringCommand = true;
        });
        if (command == "preview")
            w->btnRaportClick();
        else if (command == "pdf")
            w->btnExportPDFClick();
        else
            w->btnExportDataClick();
        QVERIFY(closedDuringCommand);
        QTRY_VERIFY(!w->isVisible());
        if (command == "pdf") {
            QProcess text;
            text.start("pdftotext", {file, "-"});
            QVERIFY(text.waitForFinished(30000));
            // The last generated row must be in the text, which shows that the PDF was finished
            // after the close request.
            QVERIFY(text.readAllStandardOutput().contains("row 149"));
        } else if (command == "xls") {
            QVERIFY(read(file).startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
        }
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
