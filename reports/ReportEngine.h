#pragma once

#include "DataBandGrid.h"
#include "DisplayConventions.h"
#include "ExportGrid.h"
#include "PreparedReport.h"
#include "ReportDataset.h"
#include "ReportTemplate.h"

#include <QDateTime>
#include <QHash>
#include <QPicture>
#include <functional>

// The one place where reports are laid out: holds a loaded template and the datasets it reads,
// and prepares pages from them. The prepared pages then go to the preview, the printer, PDF,
// pictures and the data export.
class ReportEngine {
public:
    // Called after the engine has moved a dataset to its first record and to each next one
    // (not when it has run past the last), so the program can follow with dependent data.
    using RecordMoved = std::function<void(ReportDataset &dataset)>;
    // Called for every picture object about to be printed; a handler may draw into `picture`,
    // which is then printed as a vector drawing scaled to the object's frame.
    using BeforePrintPicture = std::function<void(const ReportObject &object, QPicture &picture)>;

    // Empties the engine, then reads the template; throws KxError when the file cannot be read
    // or is not a valid template (the engine then stays empty).
    void loadFromFile(const QString &fileName);
    void clear();
    bool isLoaded() const { return loaded_; }
    const ReportTemplate &reportTemplate() const { return template_; }

    // Datasets are not owned; they are found by their name().
    void setDataset(ReportDataset *dataset);
    void setRecordMoved(RecordMoved handler) { recordMoved_ = std::move(handler); }
    void setBeforePrintPicture(BeforePrintPicture handler) { beforePrintPicture_ = std::move(handler); }
    // The time printed by [Date] and [Time]; by default the moment preparation starts.
    void setPrintTime(const QDateTime &time) { printTime_ = time; }
    // How dates and numbers are shown on the prepared pages (English conventions unless set).
    // The data band grid, written into files for other programs, keeps the templates' formats.
    void setDisplayConventions(const DisplayConventions &conventions) { conventions_ = conventions; }

    // Lays the report out from empty pages. Throws KxError when no template is loaded or the
    // template reads a dataset that was not given.
    PreparedReport prepare();
    // Lays the report out from empty pages as prepare() does, keeping the laid-out pages in little
    // memory (only what drawing needs), then hands them to `page` one by one. pagesCounted, when
    // given, learns the page count before the first page is handed over.
    void preparePages(const std::function<void(const PreparedPage &page)> &page,
                      const std::function<void(int pages)> &pagesCounted = {});
    // The rows and columns of the data bands, as DataBandGrid::build gives them from prepare(),
    // made without laying out pages.
    ExportGrid dataBandGrid();
    // The same rows handed to emitRow one by one, none of them kept.
    void dataBandRows(const DataBandGrid::RowSink &emitRow);
    // Their columns and widths, known from the template before any row is read.
    ExportGrid dataBandColumns() const;

private:
    QDateTime printTimeOrNow() const;
    // Walks the data bands for the data export, with the templates' own formats.
    void walkDataBands(const std::function<void(class ReportPreparation &)> &walk);

    ReportTemplate template_;
    bool loaded_ = false;
    QHash<QString, ReportDataset *> datasets_;
    RecordMoved recordMoved_;
    BeforePrintPicture beforePrintPicture_;
    QDateTime printTime_;
    DisplayConventions conventions_;
};
