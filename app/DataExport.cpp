/*
 * Checks the chosen type against the spreadsheet programs that are present, builds the report's
 * export grid, and passes the grid to ExportFileWriter with the code page of the report's
 * language. The refusals are checked before the range, so a refused Excel or Calc type shows its
 * message, while a type outside 1..3 returns false with no message.
 */
#include "DataExport.h"

#include "ExportFileWriter.h"
#include "ExportProgress.h"
#include "KxError.h"
#include "MeasurementReport.h"
#include "WindowsCodePage.h"

#include <optional>

bool DataExport::run(MeasurementReport &report, int type, const QString &fileName, const Refusals &refusals,
                     const ShowMessage &showMessage) {
    if (type == int(ExportFormat::Excel) && !refusals.excelPresent) {
        showMessage(refusals.excelMissing);
        return false;
    }
    if (type == int(ExportFormat::OpenDocument) && !refusals.calcPresent) {
        showMessage(refusals.calcMissing);
        return false;
    }
    if (type < int(ExportFormat::Excel) || type > int(ExportFormat::Text))
        return false;
    // The Excel export shows its progress window while the rows are read.
    std::optional<ExportProgress> progress;
    // Only the Excel type gets a progress window; for the other types the progress callback does
    // nothing.
    if (type == int(ExportFormat::Excel))
        progress.emplace(nullptr, fileName);
    // The progress window lives until the end of run, so it stays open through both reading and
    // writing.
    const ExportGrid grid = report.exportGrid([&](int done, int total) {
        if (progress)
            progress->update(done, total);
    });
    const WriteResult result = ExportFileWriter::write(grid, ExportFormat(type), fileName,
                                                       WindowsCodePage::forLanguage(report.language()));
    // A failed write becomes a KxError carrying the writer's error text.
    if (!result.ok)
        throw KxError(result.error);
    return true;
}

QString DataExport::filter() {
    return QStringLiteral("Microsoft Excel (*.xls);;Open Office Calc (*.ods);;Text file (*.txt)");
}
