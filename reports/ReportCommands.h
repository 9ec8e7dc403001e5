#pragma once

#include "ExportFormat.h"
#include "FlatTable.h"

#include <QString>
#include <functional>

class MeasurementReport;
class QWidget;

// What a report is prepared for: the device kind of the lists and the program's language, with
// the header row of the flat-table exports in that language.
struct ReportSubject {
    int deviceKind = 5;
    int language = 0;
    FlatCaptions tableCaptions{QStringLiteral("Animal"), QStringLiteral("Description"),
                               QStringLiteral("Date and time"), QStringLiteral("Result"),
                               QStringLiteral("Comment")};
};

// Which spreadsheet programs are installed.
struct InstalledSpreadsheets {
    bool excel = false;
    bool calc = false;

    bool has(SpreadsheetProgram program) const;
};

// The question of a save dialog: the kind of file, and for data the format the dialog opens on,
// which the answer replaces with the format the user chose.
struct SaveQuestion {
    enum class Kind { Pdf, Data };
    Kind kind = Kind::Pdf;
    ExportFormat format = ExportFormat::Excel;
};

// The main window's report commands: the preview, the PDF file and the data export. Each one
// prepares the report for the subject (kind and language, then the template) under the busy
// cursor; file names come from one seam, the save dialog unless replaced.
class ReportCommands {
public:
    // An empty name means the user cancelled.
    using AskFileName = std::function<QString(QWidget *parent, SaveQuestion &question)>;
    // Told when the chosen data format's spreadsheet program is not installed.
    using Refuse = std::function<void(SpreadsheetProgram missing)>;

    ReportCommands(QWidget *parent, MeasurementReport &report, InstalledSpreadsheets spreadsheets = {},
                   Refuse refuse = {});

    // Replaces the save dialog; tests answer here.
    void setAskFileName(AskFileName ask);

    // "Report": the prepared report in the modal preview, from which it can be printed, saved as
    // PDF or JPEG, or exported in the formats whose program is installed.
    void showReport(const ReportSubject &subject);
    // "Export to PDF": when the user cancels nothing happens, not even the preparation. Failures
    // throw KxError and leave no partial file under the chosen name.
    void exportPdf(const ReportSubject &subject);
    // "Export data": the report's data bands in the format chosen in the save dialog, whatever
    // the file name's extension; the next dialog opens on that format. A format whose program is
    // missing is refused and nothing is written; a failed write throws KxError and leaves any
    // earlier file untouched. Returns whether the file was written.
    bool exportData(const ReportSubject &subject);

    // The save dialog.
    static QString askInDialog(QWidget *parent, SaveQuestion &question);

private:
    void prepare(const ReportSubject &subject);
    void showPreview(const ReportSubject &subject);
    QString askFileName(SaveQuestion &question);

    QWidget *parent_;
    MeasurementReport &report_;
    InstalledSpreadsheets spreadsheets_;
    Refuse refuse_;
    AskFileName ask_;
    ExportFormat dataFormat_ = ExportFormat::Excel;
};
