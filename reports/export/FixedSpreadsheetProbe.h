#pragma once

#include "SpreadsheetProbe.h"

// A probe with answers given up front, for tests and for callers that already know.
class FixedSpreadsheetProbe : public SpreadsheetProbe {
public:
    FixedSpreadsheetProbe(bool excelPresent, bool calcPresent)
        : excel(excelPresent)
        , calc(calcPresent) {}

    bool isExcelPresent() const override { return excel; }
    bool isCalcPresent() const override { return calc; }
    // Of the other types none can be opened.
    bool hasApplicationFor(const QString &) const override { return false; }

private:
    bool excel;
    bool calc;
};
