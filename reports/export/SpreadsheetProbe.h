#pragma once

class QString;

// Tells whether the spreadsheet programs the export formats are meant for are installed.
// The main window asks once at start-up; tests give fixed answers.
class SpreadsheetProbe {
public:
    virtual ~SpreadsheetProbe() = default;

    // An application is registered for Excel workbooks (application/vnd.ms-excel).
    virtual bool isExcelPresent() const = 0;
    // An application is registered for OpenDocument spreadsheets.
    virtual bool isCalcPresent() const = 0;
    // An application is registered for files of this MIME type.
    virtual bool hasApplicationFor(const QString &mimeType) const = 0;
};
