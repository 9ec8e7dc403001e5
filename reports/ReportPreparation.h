#pragma once

#include "DataBandGrid.h"
#include "RecordedPages.h"
#include "ReportEngine.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QSet>
#include <unordered_map>

// One run of laying a report out: walks the data bands over their datasets, measures every band
// (texts grow with their contents), breaks pages where a band no longer fits and fills in the
// total page count once all pages are known.
class ReportPreparation {
public:
    struct Inputs {
        const ReportTemplate &reportTemplate;
        const QHash<QString, ReportDataset *> &datasets;
        const ReportEngine::RecordMoved &recordMoved;
        const ReportEngine::BeforePrintPicture &beforePrintPicture;
        QDateTime printTime;
        // Dates and numbers on the pages follow these; null keeps the templates' formats as written.
        const DisplayConventions *shownIn;
    };

    using PageSink = std::function<void(const PreparedPage &page)>;
    using PagesCounted = std::function<void(int pages)>;

    explicit ReportPreparation(const Inputs &inputs);
    PreparedReport run();
    // Lays the report out as run() does, keeping the pages only as RecordedPages (what drawing
    // needs, in little memory); once all are laid out and counted, hands them over one by one.
    void stream(const PageSink &sink, const PagesCounted &counted);
    // Walks the data bands as run() does, but lays out no page: each band's objects go straight
    // into the rows of the data export's grid, so a long report is never held as pages.
    ExportGrid dataBandGrid();
    // The same rows handed over one by one and not kept.
    void dataBandRows(const DataBandGrid::RowSink &emitRow);

private:
    struct LaidOutBand {
        double heightMm = 0;
        std::vector<PreparedItem> items;           // positions relative to the band's top left
        std::vector<const ReportObject *> sources; // the template object of each item, or null
    };
    struct Deferred {
        int page;
        size_t item;
        const ReportObject *object;
        int pageNumber;
        QPointF bandOrigin;
    };
    // An item that prints the page count, once the count is known.
    void printTotal(PreparedItem &item, const Deferred &deferred, int totalPages) const;

    // `name` is one of the template's own strings (found again by its address).
    ReportDataset &dataset(const QString &name) const;
    void moveFirst(ReportDataset &dataset);
    void moveNext(ReportDataset &dataset);

    void runDataBand(const Band &band);
    void exportDataBand(const Band &band, DataBandGrid::Builder &grid);
    double firstRecordHeight(const Band &dataBand);
    void ensureSpace(double heightMm);
    void startPage();
    void finishPage();
    void place(LaidOutBand &&band);
    void placeFlowing(const Band &band);

    LaidOutBand layout(const Band &band, int pageNumber);
    QString expand(const ReportObject &object, int pageNumber, int totalPages) const;
    void fillText(const ReportObject &object, int pageNumber, PreparedItem &item) const;
    QString fieldText(const ReportObject &object, const TextPart &part, const QVariant &value) const;
    QRectF textRect(const ReportObject &object, const QString &text, double *lineWidth) const;
    void addPicture(LaidOutBand &out, const ReportObject &object);
    QImage fileImage(const QString &file);
    QByteArray sharedBlob(const QByteArray &data);
    const QFontMetricsF &metrics(const TextLook &look) const;
    double textWidth(const TextLook &look, const QString &text) const;

    Inputs in_;
    const ReportPage &page_;
    PreparedReport report_;
    int pageNumber_ = 0;
    double y_ = 0;
    double limit_ = 0;
    bool bandsOnPage_ = false;
    std::vector<Deferred> deferred_;
    RecordedPages *recorded_ = nullptr; // finished pages go here and are not kept as pages
    QHash<QString, QImage> fileImages_;
    QSet<QByteArray> blobs_;
    mutable std::vector<std::pair<const QString *, ReportDataset *>>
        foundDatasets_; // by the template's names
    mutable std::unordered_map<const TextPart *, QString> fieldFormats_;
    mutable QHash<const TextLook *, QFontMetricsF> metrics_;
    static constexpr int keptWidths = 4096; // per look
    mutable QHash<const TextLook *, QHash<QString, double>> widths_;
};
