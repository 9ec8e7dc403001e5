#pragma once

#include "WriteResult.h"

#include <QString>

class ExportGrid;

// The export formats, numbered as the types of the export save dialog.
enum class ExportFormat { Excel = 1, OpenDocument = 2, Text = 3 };

// Writes a grid to a file in the chosen format, whatever the file name's extension, through
// SaveFileWriter: on failure the error text comes back and an earlier file stays as it was.
class ExportFileWriter {
public:
    static WriteResult write(const ExportGrid &grid, ExportFormat format, const QString &fileName);
};
