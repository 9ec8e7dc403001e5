#pragma once

#include "ExportFormat.h"
#include "ExportGrid.h"
#include "WriteResult.h"

#include <QString>

class WindowsCodePage;

// Writes rows to a file in the chosen format, whatever the file name's extension, through
// SaveFileWriter: on failure the error text comes back and an earlier file stays as it was.
// The rows go to the file as they come, none held. The text format is written in textCodePage.
class ExportFileWriter {
public:
    // The columns and their widths come from `columns` (its rows are not read), the rows from `rows`.
    static WriteResult write(const ExportGrid &columns, const ExportRowSource &rows, ExportFormat format,
                             const QString &fileName, const WindowsCodePage &textCodePage);
    // The grid's own rows.
    static WriteResult write(const ExportGrid &grid, ExportFormat format, const QString &fileName,
                             const WindowsCodePage &textCodePage);
};
