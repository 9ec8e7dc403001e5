#pragma once

#include "WriteResult.h"

#include <QByteArray>
#include <QString>

class ExportGrid;
class QIODevice;
class WindowsCodePage;

// ";"-separated text in a Windows code page: one line per grid row, each ended by CR LF. A line
// ends with its last text or number, with no separator after it; a row without any is left out.
// Pictures are written as empty cells, numbers as their display text. An empty grid gives an
// empty file.
class TextWriter {
public:
    static WriteResult write(const ExportGrid &grid, QIODevice *device, const WindowsCodePage &codePage);

    // One cell as it appears in the line: characters below 32 removed, then quoted with inner
    // quotes doubled when ";" or a double quote remains.
    static QByteArray cellBytes(const QString &text, const WindowsCodePage &codePage);
    static void appendCell(const QString &text, const WindowsCodePage &codePage, QByteArray &line);
};
