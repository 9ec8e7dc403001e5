/*
 * Keeps one table of format rows and answers lookups from it.
 */
#include "ExportFormat.h"

namespace ExportFormats {

const QList<ExportFormatInfo> &all() {
    // The table is a function-local static, so it is built on the first call and the returned
    // reference stays valid afterwards.
    static const QList<ExportFormatInfo> formats = {
        {ExportFormat::Excel, QStringLiteral("Microsoft Excel"), QStringLiteral("Microsoft Excel (*.xls)"),
         QStringLiteral("xls"), SpreadsheetProgram::Excel},
        {ExportFormat::OpenDocument, QStringLiteral("Open Office Calc"),
         QStringLiteral("Open Office Calc (*.ods)"), QStringLiteral("ods"), SpreadsheetProgram::Calc},
        {ExportFormat::Text, QStringLiteral("Text file"), QStringLiteral("Text file (*.txt)"),
         QStringLiteral("txt"), SpreadsheetProgram::None},
        // Written by the program itself: no spreadsheet program needs to be installed.
        {ExportFormat::Xlsx, QStringLiteral("Excel workbook"), QStringLiteral("Excel workbook (*.xlsx)"),
         QStringLiteral("xlsx"), SpreadsheetProgram::None},
        {ExportFormat::Csv, QStringLiteral("CSV (UTF-8)"), QStringLiteral("CSV UTF-8 (*.csv)"),
         QStringLiteral("csv"), SpreadsheetProgram::None},
    };
    return formats;
}

const ExportFormatInfo &info(ExportFormat format) {
    // A linear search is enough for a handful of rows.
    for (const ExportFormatInfo &entry : all())
        if (entry.format == format)
            return entry;
    // A format missing from the table stops debug builds. Release builds fall back to the first
    // row (Excel) so the reference stays valid.
    Q_ASSERT_X(false, "ExportFormats::info", "a format without its row in all()");
    return all().constFirst();
}

bool isFlatTable(ExportFormat format) {
    return format == ExportFormat::Xlsx || format == ExportFormat::Csv;
}

} // namespace ExportFormats
