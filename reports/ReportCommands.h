#pragma once

#include <QString>
#include <functional>

class MeasurementReport;
class QWidget;

// What the main window's report buttons do, kept apart from the window.
namespace ReportCommands {

using AskFileName = std::function<QString(QWidget *parent)>;

// "Report": loads the template, prepares the report and shows it in the modal preview, from
// which it can be printed, saved as PDF or exported.
void showReport(QWidget *parent, MeasurementReport &report);

// "Export to PDF": asks for the file name (dlgSavePDF); when the user cancels nothing happens,
// otherwise the template is loaded, the report prepared and written. Failures throw KxError
// and leave no partial file under the chosen name.
void exportPdf(QWidget *parent, MeasurementReport &report, const AskFileName &askFileName = {});

// The PDF save dialog; an empty name when the user cancels.
QString askPdfFileName(QWidget *parent);

} // namespace ReportCommands
