#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <functional>

// One cell of the exported data: nothing, a text, a number or a picture.
// A number keeps the text it shows in the report; the text export writes that text,
// the spreadsheets write the value.
struct ExportCell {
    enum class Kind { Empty, Text, Number, Picture };

    Kind kind = Kind::Empty;
    QString text;        // Text: the text; Number: its display text
    double number = 0.0; // Number only
    QImage picture;      // Picture only
    QSizeF pictureSize;  // Picture only: drawn size in points (empty = the image's own size at 96 dpi)
    bool bold = false;

    static ExportCell fromText(const QString &text, bool bold = false);
    // displayText empty: the shortest text that reads back as the same value.
    static ExportCell fromNumber(double value, const QString &displayText = QString(), bool bold = false);
    static ExportCell fromPicture(const QImage &picture, const QSizeF &sizeInPoints = QSizeF());

    bool isEmpty() const { return kind == Kind::Empty; }
    // The size a picture is drawn at, in points.
    QSizeF pictureSizeInPoints() const;
};

// One row of the grid: its cells from the first column on; cells past its end are empty.
using ExportRow = QVector<ExportCell>;

using ExportRowSink = std::function<void(const ExportRow &row)>;
// Gives every row, in order, to the function it is called with. The rows need not be held
// together: the writers take them one by one, so a source can read them from the database.
using ExportRowSource = std::function<void(const ExportRowSink &emitRow)>;

// The data bands of a report laid out as rows and columns. The export writers take its columns
// (count and widths) from a grid and its rows from a source, so a grid without rows can describe
// rows that are read as they are written. Rows are kept in the order they are added; a cell
// outside what has been set is empty.
class ExportGrid {
public:
    explicit ExportGrid(int columnCount = 0);

    int rowCount() const { return int(rows.size()); }
    int columnCount() const { return columns; }

    // Adds an empty row at the end and returns its index.
    int appendRow();
    // Sets a cell, growing the grid to hold it.
    void setCell(int row, int column, const ExportCell &cell);
    const ExportCell &cell(int row, int column) const;
    const ExportRow &row(int index) const { return rows.at(index); }
    // The rows, as a source for the writers; the grid must outlive it.
    ExportRowSource rowSource() const;

    // Column width in points; 0 (the default) lets the writer choose.
    void setColumnWidth(int column, double points);
    double columnWidth(int column) const;

private:
    QVector<ExportRow> rows;
    QVector<double> widths;
    int columns = 0;
};
