#pragma once

#include "ExportFileWriter.h"
#include "ExportGrid.h"
#include "FlatTable.h"
#include "PdfReportWriter.h"
#include "ReportEngine.h"
#include "SqlQueryDataset.h"

#include <QSqlDatabase>
#include <QSqlQuery>

// The report of the marked objects of one device kind with their marked results, made from the
// template of the chosen language. Holds the report component (frxReport1), the two report
// queries and the datasets over them, as the main window uses them.
class MeasurementReport {
public:
    MeasurementReport(QSqlDatabase db, QString programPath);

    void setDeviceKind(int iddev) { deviceKind_ = iddev; }
    // The object list's ORDER BY text: where the report's own order ties (objects without an
    // order and a long name, as after most imports), its objects follow the list.
    void setTieOrder(QString order) { tieOrder_ = std::move(order); }
    // 0 English, 1 Polish, 2 German, 3 French, 4 Spanish, 5 Russian.
    // The report shows dates and numbers in the language's conventions.
    void setLanguage(int languageIndex) {
        language_ = languageIndex;
        engine_.setDisplayConventions(DisplayConventions::forLanguage(languageIndex));
    }
    int language() const { return language_; }
    static QString templateFileName(int languageIndex);
    QString templatePath() const;

    // Opens the marked objects of the device kind, loads the first one's marked results and
    // loads the language's template (KxError when it cannot be read).
    void LoadReportTemplate();
    // Loads the marked results of the object the objects query stands on.
    void frxDBObiektyNext();
    // Opens the marked objects and stands on the one with this key (on the first when it is
    // not among them), as the chart printout expects.
    void openObjectsAt(int idob);

    PreparedReport prepare();
    // Lays the report out page by page straight into a PDF file, holding no more than a page;
    // KxError when the file cannot be written.
    // progress, when given, hears the pages written and their count (0 while they are counted).
    using Progress = std::function<void(int done, int total)>;
    void exportPdf(const QString &fileName, const Progress &progress = {});
    // The report's data bands as rows and columns, read without laying out pages.
    ExportGrid exportGrid();
    // The same rows written straight into a file of the format (.xls, .ods or text in the code
    // page) as they are read, none of them held; progress, when given, hears the objects read
    // (their count is not known beforehand: total 0).
    WriteResult exportData(ExportFormat format, const QString &fileName, const WindowsCodePage &codePage,
                           const Progress &progress = {});
    // The marked results as one flat table (.xlsx or CSV), read from the database straight into
    // the file; captions are the header row.
    WriteResult exportTable(ExportFormat format, const QString &fileName, const FlatCaptions &captions) const;
    PdfDocumentInfo pdfInfo() const;
    // Whether a ticked animal of the kind has a ticked result: what the data exports write.
    bool hasMarkedResults(int deviceKind) const;

    ReportEngine &frxReport1() { return engine_; }
    QSqlQuery &FDQfrxObiekty() { return objects_; }
    QSqlQuery &FDQfrxWyniki() { return results_; }

private:
    void openObjects();
    template <typename Result> Result inReadTransaction(const std::function<Result()> &read);
    template <typename Result>
    Result withRowsReadAhead(const Progress &progress, const std::function<Result()> &walk);

    QSqlDatabase db_;
    QString programPath_;
    int deviceKind_ = 5;
    QString tieOrder_;
    int language_ = 0;
    QSqlQuery objects_;
    QSqlQuery results_;
    bool resultsPrepared_ = false;
    class MarkedRowsAhead *rowsAhead_ = nullptr; // while a data export reads ahead
    Progress objectProgress_;
    int objectsRead_ = 0;
    SqlQueryDataset frxDBObiekty_;
    SqlQueryDataset frxDBWyniki_;
    ReportEngine engine_;
};
