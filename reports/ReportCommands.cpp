/*
 * Carries out the main window's report commands: preview, PDF export and data export. Each file
 * command asks for a name through the replaceable ask_ function, a save dialog by default. It then
 * prepares the shared MeasurementReport for the subject and writes under a busy cursor. After a
 * successful write it tells where the file went, through saved_ or the standard notice. Failed
 * writes surface as KxError; dataFormat_ remembers the last data format chosen so the next data
 * dialog opens on it.
 */
#include "ReportCommands.h"

#include "BusyCursor.h"
#include "ExportProgress.h"
#include "JpegReportWriter.h"
#include "KxError.h"
#include "MeasurementReport.h"
#include "PdfReportWriter.h"
#include "ReportPreview.h"
#include "SavedFileNotice.h"
#include "WindowsCodePage.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <malloc.h>
#include <optional>

namespace {

// Only the filter's display name; filter() passes it through translation like the other format
// names.
const char *const pdfName = "Acrobat Reader";

QString translated(const QString &english) {
    // Looks the English text up in the "ExportFormat" context; with no translation loaded it comes
    // back unchanged.
    return QCoreApplication::translate("ExportFormat", english.toUtf8().constData());
}

// "<name> (*.<suffix>)" with the name in the program's language.
QString filter(const QString &name, const QString &suffix) {
    return QStringLiteral("%1 (*.%2)").arg(translated(name), suffix);
}

QString filter(const ExportFormatInfo &format) {
    // Format filters are stored as "<name> (*.<suffix>)" in English; the pattern is cut off, the
    // bare name translated and the filter rebuilt: "Text (*.txt)" loses " (*.txt)", leaving
    // "Text".
    const QString pattern = QStringLiteral(" (*.") + format.suffix + ')';
    return filter(format.filter.chopped(pattern.size()), format.suffix);
}

QString pdfFilter() {
    return filter(QString::fromLatin1(pdfName), QStringLiteral("pdf"));
}

// A name typed without an extension gets the chosen format's.
QString withSuffix(const QString &fileName, const QString &suffix) {
    // Only a missing extension is added: with suffix "pdf", "report" becomes "report.pdf", while
    // "report.txt" stays as typed.
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + '.' + suffix : fileName;
}

void check(const WriteResult &result) {
    // Turns a failed write result into a KxError carrying its message, so every export path fails
    // the same way.
    if (!result.ok)
        throw KxError(result.error);
}

} // namespace

bool InstalledSpreadsheets::canOpen(const QString &fileName) const {
    // The type is judged by the file name's extension only, not its contents; other types go to
    // otherTypes, and without it the answer is no.
    const QString type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
    if (type == QLatin1String("application/vnd.ms-excel"))
        return excel;
    if (type == QLatin1String("application/vnd.oasis.opendocument.spreadsheet"))
        return calc;
    return otherTypes && otherTypes(type);
}

ReportCommands::ReportCommands(QWidget *parent, MeasurementReport &report, InstalledSpreadsheets spreadsheets)
    : parent_(parent)
    , report_(report)
    , spreadsheets_(std::move(spreadsheets))
    , ask_(askInDialog) {}

void ReportCommands::setAskFileName(AskFileName ask) {
    // An empty function restores the dialog, so ask_ is never left empty.
    ask_ = ask ? std::move(ask) : AskFileName(askInDialog);
}

void ReportCommands::setSaved(Saved saved) {
    saved_ = std::move(saved);
}

void ReportCommands::tellSaved(const QString &fileName) const {
    // This decides whether the note after saving offers to open the file.
    const bool canOpen = spreadsheets_.canOpen(fileName);
    if (saved_)
        saved_(fileName, canOpen);
    else
        SavedFileNotice::show(parent_, fileName, canOpen);
}

QString ReportCommands::defaultFileName(const ReportSubject &subject, const QString &suffix) {
    QString kind = subject.kindName;
    // Characters a file name cannot hold on the systems the file may travel to.
    kind.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    // The date is today's local date in ISO 8601 form, so saved names sort by date.
    return QStringLiteral("%1 %2.%3").arg(kind, QDate::currentDate().toString(Qt::ISODate), suffix);
}

void ReportCommands::prepare(const ReportSubject &subject) {
    report_.setDeviceKind(subject.deviceKind);
    report_.setTieOrder(subject.tieOrder);
    report_.setLanguage(subject.language);
    report_.LoadReportTemplate();
}

QString ReportCommands::askFileName(SaveQuestion &question) {
    return ask_(parent_, question);
}

void ReportCommands::showPreview(const ReportSubject &subject) {
    PreparedReport prepared;
    {
        // The busy cursor covers only the preparation and is gone before the modal preview opens.
        BusyCursor busy;
        prepare(subject);
        prepared = report_.prepare();
    }
    // The preview takes the prepared pages over; the export callbacks below run from inside
    // exec().
    ReportPreview preview(std::move(prepared), parent_);
    // The document info is copied into the PDF callback rather than read from report_ when the
    // callback runs.
    const PdfDocumentInfo info = report_.pdfInfo();
    preview.addExport(QStringLiteral("PDF"), pdfFilter(), QStringLiteral("pdf"),
                      [info](const PreparedReport &pages, const QString &fileName) {
                          BusyCursor busy;
                          PdfReportWriter::writeFile(pages, fileName, info);
                      });
    preview.addExport(QStringLiteral("JPEG"), QStringLiteral("JPEG Image File (*.jpg)"),
                      QStringLiteral("jpg"), [](const PreparedReport &pages, const QString &fileName) {
                          BusyCursor busy;
                          JpegReportWriter::writeFile(pages, fileName);
                      });
    // codePage and subject are captured by reference, which holds because every callback runs
    // inside preview.exec(), before this function returns.
    const WindowsCodePage &codePage = WindowsCodePage::forLanguage(subject.language);
    for (const ExportFormatInfo &format : ExportFormats::all()) {
        preview.addExport(format.label, filter(format), format.suffix,
                          [this, &codePage, &subject, format = format.format](const PreparedReport &,
                                                                              const QString &fileName) {
                              // The shown pages carry dates and numbers as the language writes them; the
                              // files keep the formats other programs read, so the rows are read again for
                              // them.
                              BusyCursor busy;
                              if (ExportFormats::isFlatTable(format))
                                  check(report_.exportTable(format, fileName, subject.tableCaptions));
                              else
                                  check(report_.exportData(format, fileName, codePage));
                          });
    }
    preview.exec();
}

// The pages of a long report are many small blocks: once the preview has closed and freed them,
// the memory goes back to the system instead of staying with the program.
void ReportCommands::showReport(const ReportSubject &subject) {
    showPreview(subject);
    // Runs only after showPreview has returned and the preview with its pages has been destroyed;
    // malloc_trim(0) asks the C library to return free heap memory.
    malloc_trim(0);
}

void ReportCommands::exportPdf(const ReportSubject &subject) {
    SaveQuestion question{SaveQuestion::Kind::Pdf};
    question.defaultName = defaultFileName(subject, QStringLiteral("pdf"));
    const QString answer = askFileName(question);
    // Cancelling returns before prepare(), so the report is left as it was.
    if (answer.isEmpty())
        return;
    const QString fileName = withSuffix(answer, QStringLiteral("pdf"));
    {
        BusyCursor busy;
        prepare(subject);
        // The progress window lives only in this scope and closes before the saved note appears;
        // exportPdf feeds it done and total counts.
        ExportProgress progress(parent_, fileName);
        report_.exportPdf(fileName, [&](int done, int total) { progress.update(done, total); });
    }
    tellSaved(fileName);
}

bool ReportCommands::exportData(const ReportSubject &subject) {
    // The check runs before the dialog, so the user is never asked for a name when nothing would
    // be written.
    if (!report_.hasMarkedResults(subject.deviceKind))
        throw KxError(QCoreApplication::translate(
            "ReportCommands", "Nothing is ticked, so there is nothing to export. Tick the animals and "
                              "their results to export, then try again. No file has been written."));
    SaveQuestion question{SaveQuestion::Kind::Data, dataFormat_};
    question.defaultName = defaultFileName(subject, ExportFormats::info(dataFormat_).suffix);
    const QString answer = askFileName(question);
    if (answer.isEmpty())
        return false;
    // The chosen format is remembered only after a name was given, so a cancelled dialog keeps the
    // previous one.
    dataFormat_ = question.format;
    // The extension comes from the format chosen in the dialog, not from dataFormat_ before it.
    const QString fileName = withSuffix(answer, ExportFormats::info(question.format).suffix);
    {
        BusyCursor busy;
        prepare(subject);
        write(subject, question.format, fileName);
    }
    tellSaved(fileName);
    return true;
}

void ReportCommands::write(const ReportSubject &subject, ExportFormat format, const QString &fileName) {
    if (ExportFormats::isFlatTable(format)) {
        // Flat-table formats are written in one step with the captions in the subject's language
        // and show no progress.
        check(report_.exportTable(format, fileName, subject.tableCaptions));
        return;
    }
    // The Excel export shows its progress window while the rows are read and written.
    std::optional<ExportProgress> progress;
    // progress stays empty for other formats, and the callback then ignores the counts.
    if (format == ExportFormat::Excel)
        progress.emplace(parent_, fileName);
    check(report_.exportData(format, fileName, WindowsCodePage::forLanguage(subject.language),
                             [&](int done, int total) {
                                 if (progress)
                                     progress->update(done, total);
                             }));
}

QString ReportCommands::askInDialog(QWidget *parent, SaveQuestion &question) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Filter text and format pairs map the chosen filter back to a format; the list stays empty
    // for a PDF question, so a PDF answer leaves question.format as it was.
    QList<std::pair<QString, const ExportFormatInfo *>> filters;
    if (question.kind == SaveQuestion::Kind::Pdf) {
        dialog.setObjectName(QStringLiteral("dlgSavePDF"));
        dialog.setNameFilter(pdfFilter());
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
    } else {
        dialog.setObjectName(QStringLiteral("dlgSaveExport"));
        QStringList names;
        for (const ExportFormatInfo &format : ExportFormats::all()) {
            filters.append({filter(format), &format});
            names << filters.constLast().first;
        }
        dialog.setNameFilters(names);
        const ExportFormatInfo &openedOn = ExportFormats::info(question.format);
        // The filter is built the same way as in the list, so selectNameFilter finds it by exact
        // text.
        dialog.selectNameFilter(filter(openedOn));
        dialog.setDefaultSuffix(openedOn.suffix);
        // A bare name gets the extension of the filter chosen last.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, filters](const QString &chosen) {
                             for (const auto &[name, format] : filters)
                                 if (name == chosen)
                                     dialog.setDefaultSuffix(format->suffix);
                         });
    }
    if (!question.defaultName.isEmpty())
        dialog.selectFile(question.defaultName);
    // A rejected dialog or one with no selection returns an empty name, which callers take as
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The selected filter's text picks the answer's format; with no match the format stays as it
    // came in.
    for (const auto &[name, format] : filters)
        if (name == dialog.selectedNameFilter())
            question.format = format->format;
    return dialog.selectedFiles().constFirst();
}
