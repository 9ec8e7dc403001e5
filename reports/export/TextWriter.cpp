#include "TextWriter.h"

#include "Cp1250.h"
#include "DeviceOutput.h"
#include "ExportGrid.h"

QString TextWriter::cellText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 32)
            clean.append(c);
    }
    if (!clean.contains(QLatin1Char(';')) && !clean.contains(QLatin1Char('"')))
        return clean;
    clean.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + clean + QLatin1Char('"');
}

WriteResult TextWriter::write(const ExportGrid &grid, QIODevice *device)
{
    DeviceOutput output(device);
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
                Cp1250::encodeAppend(cellText(cell.text), line);
        }
        line.append("\r\n", 2);
        output.write(line);
    }
    return output.finish();
}
