#pragma once

#include "WriteResult.h"

#include <QByteArray>
#include <QString>

class ExportGrid;
class QIODevice;

// ";"-separated text in Windows-1250: one line per grid row, each ended by CR LF, every row
// with all the grid's columns. Pictures are written as empty cells, numbers as their display text.
// An empty grid gives an empty file.
class TextWriter {
public:
    static WriteResult write(const ExportGrid &grid, QIODevice *device);

    // One cell as it appears in the line: characters below 32 removed, then quoted with inner
    // quotes doubled when ";" or a double quote remains, in Windows-1250.
    static QByteArray cellBytes(const QString &text);
    static void appendCell(const QString &text, QByteArray &line);
};
