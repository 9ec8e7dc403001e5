#include "ReportCommands.h"

#include "BusyCursor.h"
#include "DataBandGrid.h"
#include "ExportFileWriter.h"
#include "JpegReportWriter.h"
#include "KxError.h"
#include "MeasurementReport.h"
#include "PdfReportWriter.h"
#include "ReportPreview.h"

#include <QFileDialog>

namespace {

const char *const pdfFilter = "Acrobat Reader (*.pdf)";

} // namespace

namespace ReportCommands {

void showReport(QWidget *parent, MeasurementReport &report, PreviewExports exports) {
    PreparedReport prepared;
    {
        BusyCursor busy;
        report.LoadReportTemplate();
        prepared = report.prepare();
    }
    ReportPreview preview(std::move(prepared), parent);
    const PdfDocumentInfo info = report.pdfInfo();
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
    const auto addDataExport = [&preview](const QString &label, const QString &filter, const QString &suffix,
                                          ExportFormat format) {
        preview.addExport(label, filter, suffix,
                          [format](const PreparedReport &pages, const QString &fileName) {
                              BusyCursor busy;
                              const WriteResult result =
                                  ExportFileWriter::write(DataBandGrid::build(pages), format, fileName);
                              if (!result.ok)
                                  throw KxError(result.error);
                          });
    };
    if (exports.excel)
        addDataExport(QStringLiteral("Microsoft Excel"), QStringLiteral("Microsoft Excel (*.xls)"),
                      QStringLiteral("xls"), ExportFormat::Excel);
    if (exports.calc)
        addDataExport(QStringLiteral("Open Office Calc"), QStringLiteral("Open Office Calc (*.ods)"),
                      QStringLiteral("ods"), ExportFormat::OpenDocument);
    addDataExport(QStringLiteral("Text file"), QStringLiteral("Text file (*.txt)"), QStringLiteral("txt"),
                  ExportFormat::Text);
    preview.exec();
}

void exportPdf(QWidget *parent, MeasurementReport &report, const AskFileName &askFileName) {
    const QString fileName = askFileName ? askFileName(parent) : askPdfFileName(parent);
    if (fileName.isEmpty())
        return;
    BusyCursor busy;
    report.LoadReportTemplate();
    report.exportPdf(fileName);
}

QString askPdfFileName(QWidget *parent) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgSavePDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QString::fromLatin1(pdfFilter));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace ReportCommands
