#pragma once

#include "WriteResult.h"

#include <QString>

class ExportGrid;
class QIODevice;

// An OpenDocument spreadsheet: one sheet, texts and numbers as typed cells, bold cells in a bold
// style, column widths, pictures as PNG in cell-anchored frames, document language English.
class OdsWriter {
public:
    static WriteResult write(const ExportGrid &grid, QIODevice *device,
                             const QString &creator = QStringLiteral("KX_Data"));
};
