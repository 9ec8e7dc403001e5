#include "DataBandGrid.h"

#include <QHash>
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

ExportCell cellFor(const PreparedItem &item) {
    if (item.kind == PreparedItem::Kind::Image) {
        const QImage image = item.image.isNull() ? QImage::fromData(item.imageData) : item.image;
        return ExportCell::fromPicture(image, item.rectMm.size() * pointsPerMm);
    }
    switch (item.value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return ExportCell::fromNumber(item.value.toDouble(), item.text);
    default:
        return ExportCell::fromText(item.text);
    }
}

} // namespace

namespace DataBandGrid {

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
    std::vector<qint64> edges;
    for (const auto &[edge, width] : columnWidths) {
        Q_UNUSED(width);
        columnOf.insert(edge, int(edges.size()));
        edges.push_back(edge);
    }
    ExportGrid grid(int(edges.size()));
    for (size_t c = 0; c < edges.size(); ++c) {
        const double span = c + 1 < edges.size() ? (edges[c + 1] - edges[c]) / 10.0 : columnWidths[edges[c]];
        grid.setColumnWidth(int(c), span * pointsPerMm);
    }

    for (const PreparedPage &page : report.pages) {
        std::map<qint64, std::vector<const PreparedItem *>> rows;
        for (const PreparedItem &item : page.items)
            if (exported(item))
                rows[edgeKey(item.anchorMm.y())].push_back(&item);
        for (const auto &[top, items] : rows) {
            Q_UNUSED(top);
            const int row = grid.appendRow();
            for (const PreparedItem *item : items)
                grid.setCell(row, columnOf.value(edgeKey(item->anchorMm.x())), cellFor(*item));
        }
    }
    return grid;
}

} // namespace DataBandGrid
