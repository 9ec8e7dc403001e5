#pragma once

#include "WriteResult.h"

class ExportGrid;
class QIODevice;

// An Excel 97-2003 workbook (BIFF8 in a Compound File): texts as shared strings, numbers as
// numbers, bold cells in a bold font, column widths. A sheet holds at most 65 536 rows, the
// format's limit; longer grids continue on further sheets ("Sheet2", ...). Pictures are stored
// as PNG, each anchored at its cell in a row made as tall as the picture.
class XlsWriter {
public:
    static constexpr int maxRowsPerSheet = 65536;

    static WriteResult write(const ExportGrid &grid, QIODevice *device);
};
