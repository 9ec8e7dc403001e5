#pragma once

#include "ExportGrid.h"
#include "WriteResult.h"

#include <QString>

class QIODevice;

// An OpenDocument spreadsheet: one sheet, texts and numbers as typed cells, bold cells in a bold
// style, column widths, pictures as PNG in cell-anchored frames, document language English.
// The rows are taken one by one and none is held: memory does not grow with their number.
class OdsWriter {
public:
    // The columns and their widths come from `columns` (its rows are not read), the rows from `rows`.
    static WriteResult write(const ExportGrid &columns, const ExportRowSource &rows, QIODevice *device,
                             const QString &creator = QStringLiteral("KX_Data"));
    // The grid's own rows.
    static WriteResult write(const ExportGrid &grid, QIODevice *device,
                             const QString &creator = QStringLiteral("KX_Data"));
};
