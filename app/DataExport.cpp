#include "DataExport.h"

#include "ExportFileWriter.h"
#include "KxError.h"
#include "MeasurementReport.h"
#include "WindowsCodePage.h"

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
    const WriteResult result = ExportFileWriter::write(report.exportGrid(), ExportFormat(type), fileName,
                                                       WindowsCodePage::forLanguage(report.language()));
    if (!result.ok)
        throw KxError(result.error);
    return true;
}

QString DataExport::filter() {
    return QStringLiteral("Microsoft Excel (*.xls);;Open Office Calc (*.ods);;Text file (*.txt)");
}
