#include "ReportCommands.h"

#include "BusyCursor.h"
#include "ExportProgress.h"
#include "JpegReportWriter.h"
#include "KxError.h"
#include "MeasurementReport.h"
#include "PdfReportWriter.h"
#include "ReportPreview.h"
#include "WindowsCodePage.h"

#include <QFileDialog>
#include <malloc.h>
#include <optional>

namespace {

const char *const pdfFilter = "Acrobat Reader (*.pdf)";

void check(const WriteResult &result) {
    if (!result.ok)
        throw KxError(result.error);
}

} // namespace

bool InstalledSpreadsheets::has(SpreadsheetProgram program) const {
    switch (program) {
    case SpreadsheetProgram::Excel:
        return excel;
    case SpreadsheetProgram::Calc:
        return calc;
    case SpreadsheetProgram::None:
        break;
    }
    return true;
}

ReportCommands::ReportCommands(QWidget *parent, MeasurementReport &report, InstalledSpreadsheets spreadsheets,
                               Refuse refuse)
    : parent_(parent)
    , report_(report)
    , spreadsheets_(spreadsheets)
    , refuse_(std::move(refuse))
    , ask_(askInDialog) {}

void ReportCommands::setAskFileName(AskFileName ask) {
    ask_ = ask ? std::move(ask) : AskFileName(askInDialog);
}

void ReportCommands::prepare(const ReportSubject &subject) {
    report_.setDeviceKind(subject.deviceKind);
    report_.setLanguage(subject.language);
    report_.LoadReportTemplate();
}

QString ReportCommands::askFileName(SaveQuestion &question) {
    return ask_(parent_, question);
}

void ReportCommands::showPreview(const ReportSubject &subject) {
    PreparedReport prepared;
    {
        BusyCursor busy;
        prepare(subject);
        prepared = report_.prepare();
    }
    ReportPreview preview(std::move(prepared), parent_);
    const PdfDocumentInfo info = report_.pdfInfo();
    preview.addExport(QStringLiteral("PDF"), QString::fromLatin1(pdfFilter), QStringLiteral("pdf"),
                      [info](const PreparedReport &pages, const QString &fileName) {
                          BusyCursor busy;
                          PdfReportWriter::writeFile(pages, fileName, info);
                      });
    preview.addExport(QStringLiteral("JPEG"), QStringLiteral("JPEG Image File (*.jpg)"),
                      QStringLiteral("jpg"), [](const PreparedReport &pages, const QString &fileName) {
                          BusyCursor busy;
                          JpegReportWriter::writeFile(pages, fileName);
                      });
    const WindowsCodePage &codePage = WindowsCodePage::forLanguage(subject.language);
    for (const ExportFormatInfo &format : ExportFormats::all()) {
        if (!spreadsheets_.has(format.program))
            continue;
        preview.addExport(format.label, format.filter, format.suffix,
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
    malloc_trim(0);
}

void ReportCommands::exportPdf(const ReportSubject &subject) {
    SaveQuestion question{SaveQuestion::Kind::Pdf};
    const QString fileName = askFileName(question);
    if (fileName.isEmpty())
        return;
    BusyCursor busy;
    prepare(subject);
    ExportProgress progress(parent_, fileName);
    report_.exportPdf(fileName, [&](int done, int total) { progress.update(done, total); });
}

bool ReportCommands::exportData(const ReportSubject &subject) {
    SaveQuestion question{SaveQuestion::Kind::Data, dataFormat_};
    const QString fileName = askFileName(question);
    if (fileName.isEmpty())
        return false;
    dataFormat_ = question.format;
    {
        BusyCursor busy;
        prepare(subject);
    }
    const SpreadsheetProgram program = ExportFormats::info(question.format).program;
    if (!spreadsheets_.has(program)) {
        if (refuse_)
            refuse_(program);
        return false;
    }
    BusyCursor busy;
    if (ExportFormats::isFlatTable(question.format)) {
        check(report_.exportTable(question.format, fileName, subject.tableCaptions));
        return true;
    }
    // The Excel export shows its progress window while the rows are read and written.
    std::optional<ExportProgress> progress;
    if (question.format == ExportFormat::Excel)
        progress.emplace(parent_, fileName);
    check(report_.exportData(question.format, fileName, WindowsCodePage::forLanguage(subject.language),
                             [&](int done, int total) {
                                 if (progress)
                                     progress->update(done, total);
                             }));
    return true;
}

QString ReportCommands::askInDialog(QWidget *parent, SaveQuestion &question) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (question.kind == SaveQuestion::Kind::Pdf) {
        dialog.setObjectName(QStringLiteral("dlgSavePDF"));
        dialog.setNameFilter(QString::fromLatin1(pdfFilter));
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
    } else {
        dialog.setObjectName(QStringLiteral("dlgSaveExport"));
        QStringList filters;
        for (const ExportFormatInfo &format : ExportFormats::all())
            filters << format.filter;
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(ExportFormats::info(question.format).filter);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    for (const ExportFormatInfo &format : ExportFormats::all())
        if (format.filter == dialog.selectedNameFilter())
            question.format = format.format;
    return dialog.selectedFiles().constFirst();
}
