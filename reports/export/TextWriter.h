#pragma once

#include "BufferedFileWriter.h"
#include "ExportGrid.h"
#include "WriteResult.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class WindowsCodePage;

// ";"-separated text in a Windows code page: one line per grid row, each ended by CR LF. A line
// ends with its last text or number, with no separator after it; a row without any is left out.
// Pictures are written as empty cells, numbers as their display text. An empty grid gives an
// empty file.
class TextWriter {
public:
    static WriteResult write(const ExportRowSource &rows, QIODevice *device, const WindowsCodePage &codePage);
    static WriteResult write(const ExportGrid &grid, QIODevice *device, const WindowsCodePage &codePage);

    // The same lines written one row at a time, for rows that are never held together.
    class Lines {
    public:
        Lines(QIODevice *device, const WindowsCodePage &codePage);
        // Fails at once when the device cannot be written.
        WriteResult check() const { return output_.check(); }
        void add(const ExportRow &row);
        WriteResult finish() { return output_.finish(); }

    private:
        BufferedFileWriter output_;
        const WindowsCodePage &codePage_;
        QByteArray line_;
    };

    // One cell as it appears in the line: characters below 32 removed, then quoted with inner
    // quotes doubled when ";" or a double quote remains.
    static QByteArray cellBytes(const QString &text, const WindowsCodePage &codePage);
    static void appendCell(const QString &text, const WindowsCodePage &codePage, QByteArray &line);
};
