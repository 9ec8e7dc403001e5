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
    // The kind's name in the language: the default file name.
    QString kindName = QStringLiteral("Cows and horses");
    // The object list's ORDER BY text, which the report follows where its own order ties.
    QString tieOrder = {};
};

// Which programs can open the files written: the spreadsheet programs of .xls and .ods, and for
// any other type of file the answer of `otherTypes` (none when it is not given). No format needs
// one to be written; the note after saving offers "Open" only when one can.
struct InstalledSpreadsheets {
    bool excel = false;
    bool calc = false;
    std::function<bool(const QString &mimeType)> otherTypes = {};

    bool canOpen(const QString &fileName) const;
};

// The question of a save dialog: the kind of file, and for data the format the dialog opens on,
// which the answer replaces with the format the user chose.
struct SaveQuestion {
    enum class Kind { Pdf, Data };
    Kind kind = Kind::Pdf;
    ExportFormat format = ExportFormat::Excel;
    QString defaultName = {}; // without a folder; the dialog puts it in the folder used last
};

// The main window's report commands: the preview, the PDF file and the data export. Each one
// prepares the report for the subject (kind and language, then the template) under the busy
// cursor; file names come from one seam, the save dialog unless replaced.
class ReportCommands {
public:
    // An empty name means the user cancelled.
    using AskFileName = std::function<QString(QWidget *parent, SaveQuestion &question)>;
    // Told where a file was written and whether a program can open it (the note after saving).
    using Saved = std::function<void(const QString &fileName, bool canOpen)>;

    ReportCommands(QWidget *parent, MeasurementReport &report, InstalledSpreadsheets spreadsheets = {});

    // Replaces the save dialog; tests answer here.
    void setAskFileName(AskFileName ask);
    // Replaces the note shown after saving (SavedFileNotice).
    void setSaved(Saved saved);

    // "Report": the prepared report in the modal preview, from which it can be printed, saved as
    // PDF or JPEG, or exported in the formats whose program is installed.
    void showReport(const ReportSubject &subject);
    // "Export to PDF": when the user cancels nothing happens, not even the preparation. Failures
    // throw KxError and leave no partial file under the chosen name. A name typed without an
    // extension gets ".pdf"; afterwards the note says where the file is.
    void exportPdf(const ReportSubject &subject);
    // "Export data": the report's data bands in the format chosen in the save dialog, whatever
    // the file name's extension (a name without one gets the format's); the next dialog opens on
    // that format. With no ticked result of a ticked animal it says so (KxError) before asking
    // for a name and writes nothing; a failed write throws KxError and leaves any earlier file
    // untouched. Returns whether the file was written.
    bool exportData(const ReportSubject &subject);

    // The save dialog, with the filters in the program's language, opening on `defaultName`
    // in the last folder used.
    static QString askInDialog(QWidget *parent, SaveQuestion &question);
    // "<kind> <date>.<extension>", the name the save dialog offers.
    static QString defaultFileName(const ReportSubject &subject, const QString &suffix);

private:
    void prepare(const ReportSubject &subject);
    void showPreview(const ReportSubject &subject);
    QString askFileName(SaveQuestion &question);
    void tellSaved(const QString &fileName) const;
    void write(const ReportSubject &subject, ExportFormat format, const QString &fileName);

    QWidget *parent_;
    MeasurementReport &report_;
    InstalledSpreadsheets spreadsheets_;
    AskFileName ask_;
    Saved saved_;
    ExportFormat dataFormat_ = ExportFormat::Excel;
};
