#pragma once

#include <QByteArray>
#include <QHash>
#include <QSizeF>
#include <QVector>

class ExportGrid;

// The pictures of a grid as BIFF8 drawing records: the PNG store for the workbook globals
// (MSODRAWINGGROUP) and, per sheet, one picture shape (MSODRAWING + OBJ) anchored at its cell.
// A row holding a picture is given the picture's height so the picture covers no other row.
class XlsDrawing {
public:
    XlsDrawing(const ExportGrid &grid, int rowsPerSheet);

    bool isEmpty() const { return placements.isEmpty(); }
    // Height in points for a grid row holding a picture; 0 for any other row.
    double rowHeight(int gridRow) const { return rowHeights.value(gridRow, 0.0); }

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
    QHash<int, double> rowHeights;
    QHash<int, SheetShapes> shapesBySheet;
    QVector<QPair<int, int>> clusters; // drawing id, shape ids used
    int lastShapeId = 0;
};
