#pragma once

#include <QString>
#include <functional>

class MeasurementReport;

// "Export data": writes the data bands of the measurement report as an Excel workbook, an
// OpenDocument spreadsheet or semicolon text, the format following the type chosen in the save
// dialog (1, 2 or 3) whatever the file name's extension.
class DataExport {
public:
    struct Refusals {
        bool excelPresent = false;
        bool calcPresent = false;
        QString excelMissing; // shown when type 1 is chosen without Excel
        QString calcMissing;  // shown when type 2 is chosen without Calc
    };
    using ShowMessage = std::function<void(const QString &)>;

    // The report's template must be loaded already. A refused type shows its message and
    // writes nothing; a failed write throws KxError and leaves any earlier file untouched.
    // Returns whether the file was written.
    static bool run(MeasurementReport &report, int type, const QString &fileName, const Refusals &refusals,
                    const ShowMessage &showMessage);

    // The save dialog's filter, in type order.
    static QString filter();
};
