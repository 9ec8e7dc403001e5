#include "DataBandGrid.h"

#include "DisplayFormat.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double pointsPerMm = 72.0 / 25.4;

// Positions closer than a tenth of a millimetre are the same edge.
qint64 edgeKey(double mm) {
    return std::llround(mm * 10);
}

bool exported(const PreparedItem &item) {
    return item.bandKind == Band::Kind::Data &&
           (item.kind == PreparedItem::Kind::Text || item.kind == PreparedItem::Kind::Image);
}

QImage pictureOf(const PreparedItem &item, QHash<const char *, QImage> *decoded) {
    if (!item.image.isNull())
        return item.image;
    if (!decoded)
        return QImage::fromData(item.imageData);
    auto found = decoded->constFind(item.imageData.constData());
    if (found == decoded->constEnd())
        found = decoded->insert(item.imageData.constData(), QImage::fromData(item.imageData));
    return *found;
}

ExportCell cellFor(const PreparedItem &item, QHash<const char *, QImage> *decoded = nullptr) {
    if (item.kind == PreparedItem::Kind::Image)
        return ExportCell::fromPicture(pictureOf(item, decoded), item.rectMm.size() * pointsPerMm);
    // A field without a value (a result without a measurement) is an empty cell, not a zero.
    if (item.value.isValid() && item.value.isNull())
        return item.text.isEmpty() ? ExportCell() : ExportCell::fromText(item.text);
    switch (item.value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return ExportCell::fromNumber(item.value.toDouble(), item.text);
    case QMetaType::Float:
        return ExportCell::fromNumber(DisplayFormat::floatDecimal(item.value.toFloat()), item.text);
    default:
        return ExportCell::fromText(item.text);
    }
}

// A row whose cells hold nothing to read (an empty description) is not exported.
bool hasContent(const std::vector<const PreparedItem *> &items) {
    return std::any_of(items.begin(), items.end(), [](const PreparedItem *item) {
        return item->kind == PreparedItem::Kind::Image || !item->text.isEmpty();
    });
}

// Columns: the distinct left edges, each as wide as the room to the next edge (the last as its
// widest object).
ExportGrid gridWithColumns(const std::map<qint64, double> &columnWidths, QHash<qint64, int> &columnOf) {
    std::vector<qint64> edges;
    for (const auto &[edge, width] : columnWidths) {
        Q_UNUSED(width);
        columnOf.insert(edge, int(edges.size()));
        edges.push_back(edge);
    }
    ExportGrid grid(int(edges.size()));
    for (size_t c = 0; c < edges.size(); ++c) {
        const double span =
            c + 1 < edges.size() ? (edges[c + 1] - edges[c]) / 10.0 : columnWidths.at(edges[c]);
        grid.setColumnWidth(int(c), span * pointsPerMm);
    }
    return grid;
}

void collectColumns(const Band &band, double leftMm, std::map<qint64, double> &columnWidths) {
    for (const ReportObject &object : band.objects) {
        double &width = columnWidths[edgeKey(leftMm + object.rectMm.left())];
        width = std::max(width, object.rectMm.width());
    }
    if (band.detail)
        collectColumns(*band.detail, leftMm, columnWidths);
}

} // namespace

namespace DataBandGrid {

namespace {

ExportGrid templateColumns(const ReportPage &page, QHash<qint64, int> &columnOf) {
    std::map<qint64, double> columnWidths;
    for (const auto &band : page.dataBands)
        collectColumns(*band, page.leftMm, columnWidths);
    return gridWithColumns(columnWidths, columnOf);
}

} // namespace

ExportGrid columns(const ReportPage &page) {
    QHash<qint64, int> columnOf;
    return templateColumns(page, columnOf);
}

Builder::Builder(const ReportPage &page, RowSink emitRow)
    : emitRow_(std::move(emitRow)) {
    grid_ = templateColumns(page, columnOf_);
}

void Builder::addBand(const std::vector<PreparedItem> &items) {
    // The band's items by row (top edge), rows in order, items in their order within a row.
    byRow_.clear();
    for (const PreparedItem &item : items)
        if (exported(item))
            byRow_.emplace_back(edgeKey(item.anchorMm.y()), &item);
    // A band has a handful of items, mostly in order already: sorted in place, keeping the
    // order of items on one row.
    for (size_t i = 1; i < byRow_.size(); ++i)
        for (size_t j = i; j > 0 && byRow_[j].first < byRow_[j - 1].first; --j)
            std::swap(byRow_[j], byRow_[j - 1]);
    for (auto rowBegin = byRow_.cbegin(); rowBegin != byRow_.cend();) {
        const auto rowEnd = std::find_if(rowBegin, byRow_.cend(),
                                         [&](const RowItem &each) { return each.first != rowBegin->first; });
        rowItems_.clear();
        for (auto each = rowBegin; each != rowEnd; ++each)
            rowItems_.push_back(each->second);
        rowBegin = rowEnd;
        if (!hasContent(rowItems_))
            continue;
        if (emitRow_) {
            row_.clear();
            row_.resize(grid_.columnCount());
            for (const PreparedItem *item : rowItems_)
                row_[columnOf_.value(edgeKey(item->anchorMm.x()))] = cellFor(*item, &pictures_);
            emitRow_(row_);
            continue;
        }
        const int row = grid_.appendRow();
        for (const PreparedItem *item : rowItems_)
            grid_.setCell(row, columnOf_.value(edgeKey(item->anchorMm.x())), cellFor(*item, &pictures_));
    }
}

ExportGrid build(const PreparedReport &report) {
    // Columns: left edges, and the widest object starting at each.
    std::map<qint64, double> columnWidths;
    for (const PreparedPage &page : report.pages)
        for (const PreparedItem &item : page.items)
            if (exported(item)) {
                double &width = columnWidths[edgeKey(item.anchorMm.x())];
                width = std::max(width, item.rectMm.width());
            }
    QHash<qint64, int> columnOf;
    ExportGrid grid = gridWithColumns(columnWidths, columnOf);

    for (const PreparedPage &page : report.pages) {
        std::map<qint64, std::vector<const PreparedItem *>> rows;
        for (const PreparedItem &item : page.items)
            if (exported(item))
                rows[edgeKey(item.anchorMm.y())].push_back(&item);
        for (const auto &[top, items] : rows) {
            Q_UNUSED(top);
            if (!hasContent(items))
                continue;
            const int row = grid.appendRow();
            for (const PreparedItem *item : items)
                grid.setCell(row, columnOf.value(edgeKey(item->anchorMm.x())), cellFor(*item));
        }
    }
    return grid;
}

} // namespace DataBandGrid
