/*
 * Keeps the export grid as rows of cells. Rows and columns grow on demand, and the column count is
 * the widest of the column count given, any cell set and any width set. Reads outside the grid
 * return empty cells or a zero width instead of failing.
 */
#include "ExportGrid.h"

#include <QLocale>

ExportCell ExportCell::fromText(const QString &text, bool bold) {
    ExportCell cell;
    cell.kind = Kind::Text;
    cell.text = text;
    cell.bold = bold;
    return cell;
}

ExportCell ExportCell::fromNumber(double value, const QString &displayText, bool bold) {
    ExportCell cell;
    cell.kind = Kind::Number;
    cell.number = value;
    // An empty display text is replaced by the shortest 'g' form, for example 0.1 → "0.1" and 1e21
    // → "1e+21".
    cell.text =
        displayText.isEmpty() ? QString::number(value, 'g', QLocale::FloatingPointShortest) : displayText;
    cell.bold = bold;
    return cell;
}

ExportCell ExportCell::fromPicture(const QImage &picture, const QSizeF &sizeInPoints) {
    ExportCell cell;
    cell.kind = Kind::Picture;
    cell.picture = picture;
    cell.pictureSize = sizeInPoints;
    return cell;
}

QSizeF ExportCell::pictureSizeInPoints() const {
    // A size with zero or negative width or height counts as empty. The image's pixels are then
    // taken at 96 dpi, and 72/96 = 0.75 turns them into points: 200×100 px gives 150×75 pt.
    if (!pictureSize.isEmpty())
        return pictureSize;
    return QSizeF(picture.width() * 0.75, picture.height() * 0.75);
}

ExportGrid::ExportGrid(int columnCount)
    : columns(qMax(0, columnCount)) {}

int ExportGrid::appendRow() {
    rows.append(ExportRow());
    return int(rows.size()) - 1;
}

ExportRowSource ExportGrid::rowSource() const {
    // The lambda captures this, not a copy of the rows, so it reads the grid as it is when called.
    return [this](const ExportRowSink &emitRow) {
        for (const ExportRow &each : rows)
            emitRow(each);
    };
}

void ExportGrid::setCell(int row, int column, const ExportCell &cell) {
    if (row < 0 || column < 0)
        return;
    // Negative positions are ignored, and other positions grow the grid. Example: setCell(3, 5, …)
    // on an empty grid makes 4 rows, gives row 3 six cells and sets columns to 6; rows 0–2 stay
    // empty.
    if (row >= rows.size())
        rows.resize(row + 1);
    ExportRow &cells = rows[row];
    if (column >= cells.size())
        cells.resize(column + 1);
    cells[column] = cell;
    columns = qMax(columns, column + 1);
}

const ExportCell &ExportGrid::cell(int row, int column) const {
    // A single shared empty cell is returned for any position outside the stored cells, so callers
    // always get a valid reference.
    static const ExportCell empty;
    if (row < 0 || row >= rows.size() || column < 0)
        return empty;
    const ExportRow &cells = rows[row];
    return column < cells.size() ? cells[column] : empty;
}

void ExportGrid::setColumnWidth(int column, double points) {
    if (column < 0)
        return;
    if (column >= widths.size())
        widths.resize(column + 1, 0.0);
    // A negative width is stored as 0, which leaves the width to the writer.
    widths[column] = qMax(0.0, points);
    columns = qMax(columns, column + 1);
}

double ExportGrid::columnWidth(int column) const {
    return column >= 0 && column < widths.size() ? widths[column] : 0.0;
}
