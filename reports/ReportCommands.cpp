#include "ReportCommands.h"

#include "MeasurementReport.h"
#include "PdfReportWriter.h"
#include "ReportPreview.h"

#include <QFileDialog>
#include <QGuiApplication>

namespace {

// Shows the busy pointer while a report is being prepared or written.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

const char *const pdfFilter = "Acrobat Reader (*.pdf)";

} // namespace

namespace ReportCommands {

void showReport(QWidget *parent, MeasurementReport &report)
{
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
    preview.exec();
}

void exportPdf(QWidget *parent, MeasurementReport &report, const AskFileName &askFileName)
{
    const QString fileName = askFileName ? askFileName(parent) : askPdfFileName(parent);
    if (fileName.isEmpty())
        return;
    BusyCursor busy;
    report.LoadReportTemplate();
    report.exportPdf(fileName);
}

QString askPdfFileName(QWidget *parent)
{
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
