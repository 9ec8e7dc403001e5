#pragma once

#include "ExportFormat.h"
#include "WriteResult.h"

#include <QString>

class ExportGrid;
class WindowsCodePage;

// Writes a grid to a file in the chosen format, whatever the file name's extension, through
// SaveFileWriter: on failure the error text comes back and an earlier file stays as it was.
// The text format is written in textCodePage.
class ExportFileWriter {
public:
    static WriteResult write(const ExportGrid &grid, ExportFormat format, const QString &fileName,
                             const WindowsCodePage &textCodePage);
};
