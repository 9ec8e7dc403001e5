/*
 * Writes the header row from the five captions, then one line per row from the row source. Each
 * line is built in a single reused buffer and handed to the buffered writer on its line end, so no
 * rows are held.
 */
#include "CsvWriter.h"

#include "BufferedFileWriter.h"

#include <QLocale>

void CsvWriter::appendCell(const QString &text, QByteArray &line) {
    const QByteArray bytes = text.toUtf8();
    // The bytes checked are the UTF-8 form. The ASCII bytes looked for never occur inside a
    // multi-byte sequence, so a byte scan is enough. Example: a"b,c is written as "a""b,c".
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r')) {
        line.append(bytes);
        return;
    }
    line.append('"');
    for (const char c : bytes) {
        if (c == '"')
            line.append('"');
        line.append(c);
    }
    line.append('"');
}

WriteResult CsvWriter::write(const FlatCaptions &captions, const FlatRowSource &rows, QIODevice *device) {
    BufferedFileWriter output(device);
    if (const WriteResult ready = output.check(); !ready)
        return ready;

    QByteArray line;
    const auto endLine = [&] {
        line.append("\r\n", 2);
        output.write(line);
        line.clear();
    };
    // Header cells are joined by commas; the first cell gets no comma before it.
    for (const QString *caption :
         {&captions.animal, &captions.description, &captions.measured, &captions.result, &captions.comment}) {
        if (!line.isEmpty())
            line.append(',');
        appendCell(*caption, line);
    }
    endLine();

    rows([&](const FlatRow &row) {
        appendCell(row.animal, line);
        line.append(',');
        appendCell(row.description, line);
        line.append(',');
        // Wall-clock time as recorded, without a zone.
        line.append(row.measured.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1());
        line.append(',');
        // A missing result leaves the cell empty between its commas. Otherwise the shortest
        // round-trip digits are used, so 0.1 is written as 0.1.
        if (row.result)
            line.append(QByteArray::number(*row.result, 'g', QLocale::FloatingPointShortest));
        line.append(',');
        appendCell(row.comment, line);
        endLine();
    });
    return output.finish();
}
