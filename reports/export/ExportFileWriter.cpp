#include "ExportFileWriter.h"

#include "OdsWriter.h"
#include "SaveFileWriter.h"
#include "TextWriter.h"
#include "XlsWriter.h"

WriteResult ExportFileWriter::write(const ExportGrid &grid, ExportFormat format, const QString &fileName) {
    return SaveFileWriter::writeFile(fileName, [&](QIODevice *device) {
        switch (format) {
        case ExportFormat::Excel:
            return XlsWriter::write(grid, device);
        case ExportFormat::OpenDocument:
            return OdsWriter::write(grid, device);
        case ExportFormat::Text:
            return TextWriter::write(grid, device);
        }
        return WriteResult::failure(QStringLiteral("Unknown export format."));
    });
}
