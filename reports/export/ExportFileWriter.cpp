/*
 * Opens the target through SaveFileWriter and, inside its callback, passes the device to the
 * writer for the chosen format.
 */
#include "ExportFileWriter.h"

#include "OdsWriter.h"
#include "SaveFileWriter.h"
#include "TextWriter.h"
#include "XlsWriter.h"

WriteResult ExportFileWriter::write(const ExportGrid &columns, const ExportRowSource &rows,
                                    ExportFormat format, const QString &fileName,
                                    const WindowsCodePage &textCodePage) {
    return SaveFileWriter::writeFile(fileName, [&](QIODevice *device) {
        switch (format) {
        case ExportFormat::Excel:
            return XlsWriter::write(columns, rows, device);
        case ExportFormat::OpenDocument:
            return OdsWriter::write(columns, rows, device);
        case ExportFormat::Text:
            return TextWriter::write(rows, device, textCodePage);
        case ExportFormat::Xlsx:
        // Xlsx and Csv are the formats isFlatTable accepts. Here they fall through to a failure
        // rather than writing an empty file.
        case ExportFormat::Csv:
            break;
        }
        return WriteResult::failure(
            QStringLiteral("This format is written from the flat table, not from a grid."));
    });
}

// The grid gives both its columns and its rows. rowSource() captures the grid, which lives through
// this call.
WriteResult ExportFileWriter::write(const ExportGrid &grid, ExportFormat format, const QString &fileName,
                                    const WindowsCodePage &textCodePage) {
    return write(grid, grid.rowSource(), format, fileName, textCodePage);
}
