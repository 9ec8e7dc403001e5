#include "TextWriter.h"

#include "BufferedFileWriter.h"
#include "Cp1250.h"
#include "ExportGrid.h"

void TextWriter::appendCell(const QString &text, QByteArray &line) {
    const qsizetype start = line.size();
    Cp1250::encodeAppend(text, line);

    // The code page keeps ';', '"' and control characters as themselves, so the rules can be
    // applied to the encoded bytes.
    bool needsQuotes = false;
    qsizetype kept = start;
    for (qsizetype i = start; i < line.size(); ++i) {
        const char c = line.at(i);
        if (static_cast<unsigned char>(c) < 32)
            continue;
        needsQuotes = needsQuotes || c == ';' || c == '"';
        line[kept++] = c;
    }
    line.truncate(kept);
    if (!needsQuotes)
        return;

    const QByteArray bare = line.mid(start);
    line.truncate(start);
    line.append('"');
    for (const char c : bare) {
        if (c == '"')
            line.append('"');
        line.append(c);
    }
    line.append('"');
}

QByteArray TextWriter::cellBytes(const QString &text) {
    QByteArray bytes;
    appendCell(text, bytes);
    return bytes;
}

WriteResult TextWriter::write(const ExportGrid &grid, QIODevice *device) {
    BufferedFileWriter output(device);
    if (const WriteResult ready = output.check(); !ready)
        return ready;

    QByteArray line;
    for (int row = 0; row < grid.rowCount(); ++row) {
        line.clear();
        for (int column = 0; column < grid.columnCount(); ++column) {
            if (column > 0)
                line.append(';');
            const ExportCell &cell = grid.cell(row, column);
            if (cell.kind == ExportCell::Kind::Text || cell.kind == ExportCell::Kind::Number)
                appendCell(cell.text, line);
        }
        line.append("\r\n", 2);
        output.write(line);
    }
    return output.finish();
}
