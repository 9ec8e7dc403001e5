#pragma once

#include "FlatTable.h"
#include "WriteResult.h"

#include <QByteArray>

class QIODevice;

// The flat table as comma-separated UTF-8 (RFC 4180): a header row, then one line per row, lines
// ended by CR LF; a cell holding a comma, a double quote or a line break is quoted with its inner
// quotes doubled. Date-times are ISO 8601, numbers use "." and the shortest digits that read
// back as the value, a missing value is an empty cell.
class CsvWriter {
public:
    static WriteResult write(const FlatCaptions &captions, const FlatRowSource &rows, QIODevice *device);

    static void appendCell(const QString &text, QByteArray &line);
};
