#pragma once

#include "WriteResult.h"

#include <QString>

class ExportGrid;
class WindowsCodePage;

// The export formats, numbered as the types of the export save dialog. Xlsx and Csv are the
// flat table (FlatTable.h), written by XlsxWriter and CsvWriter rather than from a grid.
enum class ExportFormat { Excel = 1, OpenDocument = 2, Text = 3, Xlsx = 4, Csv = 5 };

// Writes a grid to a file in the chosen format, whatever the file name's extension, through
// SaveFileWriter: on failure the error text comes back and an earlier file stays as it was.
// The text format is written in textCodePage.
class ExportFileWriter {
public:
    static WriteResult write(const ExportGrid &grid, ExportFormat format, const QString &fileName,
                             const WindowsCodePage &textCodePage);
};
