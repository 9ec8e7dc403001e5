#pragma once

#include <QList>
#include <QString>

// The data export formats. The numbers are the export types the main window remembers between
// exports; a new format takes the next number and a row in ExportFormats::all().
// Xlsx and Csv are the flat table (FlatTable.h), read from the database by themselves rather
// than from the report's data bands.
enum class ExportFormat { Excel = 1, OpenDocument = 2, Text = 3, Xlsx = 4, Csv = 5 };

// The spreadsheet program a format is made for; the export refuses a format whose program is
// not installed.
enum class SpreadsheetProgram { None, Excel, Calc };

struct ExportFormatInfo {
    ExportFormat format;
    QString label;  // the preview's export menu
    QString filter; // the save dialog's filter
    QString suffix;
    SpreadsheetProgram program;
};

namespace ExportFormats {

// Every format, in the save dialog's order.
const QList<ExportFormatInfo> &all();
const ExportFormatInfo &info(ExportFormat format);
bool isFlatTable(ExportFormat format);

} // namespace ExportFormats
