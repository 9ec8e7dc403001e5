#include "TextWriter.h"

#include "WindowsCodePage.h"

#include <algorithm>

namespace {

bool isWritten(const ExportCell &cell) {
    return cell.kind == ExportCell::Kind::Text || cell.kind == ExportCell::Kind::Number;
}

} // namespace

void TextWriter::appendCell(const QString &text, const WindowsCodePage &codePage, QByteArray &line) {
    const qsizetype start = line.size();
    codePage.encodeAppend(text, line);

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

    // Quoted in place: the cell grows by its two quotes and one byte per inner quote.
    const qsizetype bare = kept - start;
    const qsizetype innerQuotes = std::count(line.cbegin() + start, line.cend(), '"');
    line.resize(kept + 2 + innerQuotes);
    char *cell = line.data() + start;
    qsizetype to = bare + 1 + innerQuotes;
    cell[to] = '"';
    for (qsizetype from = bare - 1; from >= 0; --from) {
        cell[--to] = cell[from];
        if (cell[from] == '"')
            cell[--to] = '"';
    }
    cell[0] = '"';
}

QByteArray TextWriter::cellBytes(const QString &text, const WindowsCodePage &codePage) {
    QByteArray bytes;
    appendCell(text, codePage, bytes);
    return bytes;
}

WriteResult TextWriter::write(const ExportRowSource &rows, QIODevice *device,
                              const WindowsCodePage &codePage) {
    Lines lines(device, codePage);
    if (const WriteResult ready = lines.check(); !ready)
        return ready;
    rows([&](const ExportRow &row) { lines.add(row); });
    return lines.finish();
}

WriteResult TextWriter::write(const ExportGrid &grid, QIODevice *device, const WindowsCodePage &codePage) {
    return write(grid.rowSource(), device, codePage);
}

TextWriter::Lines::Lines(QIODevice *device, const WindowsCodePage &codePage)
    : output_(device)
    , codePage_(codePage) {}

void TextWriter::Lines::add(const ExportRow &row) {
    // A line ends with the last cell that holds a text or a number: no separator follows it.
    qsizetype cells = row.size();
    while (cells > 0 && !isWritten(row.at(cells - 1)))
        --cells;
    if (cells == 0)
        return;
    line_.resize(0); // keeps its room for the next line
    for (qsizetype column = 0; column < cells; ++column) {
        if (column > 0)
            line_.append(';');
        const ExportCell &cell = row.at(column);
        if (isWritten(cell))
            appendCell(cell.text, codePage_, line_);
    }
    line_.append("\r\n", 2);
    output_.write(line_);
}
