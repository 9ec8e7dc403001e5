#pragma once

#include "FlatTable.h"
#include "WriteResult.h"

#include <QString>

// The flat table as an Office Open XML workbook (.xlsx): a bold header row that stays in view
// and carries an autofilter, then one row per result with real date-time and number cells, and
// columns as wide as their texts. A sheet holds at most 1 048 576 rows, the format's limit; more
// rows continue on further sheets ("Sheet2", ...), each starting with the header row. Rows go to
// the file as they come (constant memory). The file
// is written beside the target and replaces it only when complete, so a failure leaves an
// earlier file of that name as it was.
class XlsxWriter {
public:
    static constexpr int maxRows = 1048576;

    // rowsPerSheet, the header row included, is the format's limit unless a test makes it smaller.
    static WriteResult writeFile(const FlatCaptions &captions, const FlatRowSource &rows,
                                 const QString &fileName, int rowsPerSheet = maxRows);
};
