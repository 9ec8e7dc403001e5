#pragma once

#include "ExportGrid.h"
#include "PreparedReport.h"

#include <QHash>
#include <QImage>
#include <functional>
#include <vector>

// The contents of a prepared report's data bands as rows and columns for the data export: each
// distinct left edge of a data-band object is a column, each distinct top edge (in page order) a
// row. Titles, headers, footers and page bands are left out.
namespace DataBandGrid {

ExportGrid build(const PreparedReport &report);

// The columns and their widths the template's data-band objects make, without rows: what the
// writers need before the first row comes.
ExportGrid columns(const ReportPage &page);

using RowSink = ExportRowSink;

// Builds the same grid band by band while the report's datasets are walked, without laying out
// pages: the columns come from the template's data-band objects, each band adds its rows.
class Builder {
public:
    // With emitRow, each row goes there as soon as its band is added and none is kept.
    explicit Builder(const ReportPage &page, RowSink emitRow = {});
    // The band's exported items, positioned as placed at the left margin of a page (anchorMm).
    void addBand(const std::vector<PreparedItem> &items);
    ExportGrid take() { return std::move(grid_); }

private:
    ExportGrid grid_; // the columns, and the rows when they are kept
    RowSink emitRow_;
    using RowItem = std::pair<qint64, const PreparedItem *>;
    std::vector<RowItem> byRow_; // kept between bands to spare their allocations
    std::vector<const PreparedItem *> rowItems_;
    ExportRow row_;
    QHash<qint64, int> columnOf_;
    QHash<const char *, QImage> pictures_; // decoded once per distinct picture
};

} // namespace DataBandGrid
