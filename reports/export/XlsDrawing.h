#pragma once

#include "ExportGrid.h"

#include <QByteArray>
#include <QHash>
#include <QSizeF>
#include <QVector>

// The pictures of the rows as BIFF8 drawing records: the PNG store for the workbook globals
// (MSODRAWINGGROUP) and, per sheet, one picture shape (MSODRAWING + OBJ) anchored at its cell.
// A row holding a picture is given the picture's height so the picture covers no other row.
// Rows are placed one by one as they are written; each distinct picture is kept once, as PNG.
class XlsDrawing {
public:
    // The columns' widths (of a grid without rows) place the pictures' right edges.
    explicit XlsDrawing(const ExportGrid &columns);

    // Places the pictures of a row (row within its sheet); returns the height in points the row
    // needs for them, 0 when it holds none.
    double placeRow(int sheet, int row, const ExportRow &cells);
    // Gives out the shape ids once every row is placed; the records below need it.
    void finish();

    bool isEmpty() const { return placements.isEmpty(); }
    // Complete records, headers included; empty when there are no pictures.
    QByteArray groupRecords() const;
    QByteArray sheetRecords(int sheet) const;

private:
    struct Blip {
        QByteArray png;
        QByteArray uid;
        int references = 0;
    };
    struct Placement {
        int sheet;
        int row; // within the sheet
        int column;
        QSizeF size; // points
        int blip;    // 1-based
    };
    struct SheetShapes {
        int drawingId = 0;
        int firstShapeId = 0; // the group shape; pictures follow
        QVector<int> placementIndexes;
    };

    QByteArray clientAnchor(const Placement &placement) const;

    QVector<double> columnWidths;
    QVector<Blip> blips;
    QVector<Placement> placements;
    QHash<qint64, int> blipByImage;
    QHash<int, SheetShapes> shapesBySheet;
    QVector<QPair<int, int>> clusters; // drawing id, shape ids used
    int lastShapeId = 0;
};
