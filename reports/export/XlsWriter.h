#pragma once

#include "ExportGrid.h"
#include "WriteResult.h"

class QIODevice;

// An Excel 97-2003 workbook (BIFF8 in a Compound File): texts as shared strings, numbers as
// numbers, bold cells in a bold font, column widths. A sheet holds at most 65 536 rows, the
// format's limit; longer grids continue on further sheets ("Sheet2", ...). Pictures are stored
// as PNG, each anchored at its cell in a row made as tall as the picture. The rows are taken one
// by one and none is held: memory does not grow with their number.
class XlsWriter {
public:
    static constexpr int maxRowsPerSheet = 65536;

    // The columns and their widths come from `columns` (its rows are not read), the rows from
    // `rows`. rowsPerSheet is the format's limit unless a test makes it smaller.
    static WriteResult write(const ExportGrid &columns, const ExportRowSource &rows, QIODevice *device,
                             int rowsPerSheet = maxRowsPerSheet);
    // The grid's own rows.
    static WriteResult write(const ExportGrid &grid, QIODevice *device);
};
