#include "XlsWriter.h"

#include "CompoundFileWriter.h"
#include "ExportGrid.h"
#include "XlsDrawing.h"

#include <QHash>
#include <QVector>
#include <QtEndian>
#include <cmath>

namespace {

// Record types.
constexpr quint16 recBof = 0x0809;
constexpr quint16 recEof = 0x000A;
constexpr quint16 recCodepage = 0x0042;
constexpr quint16 recWindow1 = 0x003D;
constexpr quint16 recDatemode = 0x0022;
constexpr quint16 recFont = 0x0031;
constexpr quint16 recXf = 0x00E0;
constexpr quint16 recStyle = 0x0293;
constexpr quint16 recBoundsheet = 0x0085;
constexpr quint16 recSst = 0x00FC;
constexpr quint16 recContinue = 0x003C;
constexpr quint16 recExtsst = 0x00FF;
constexpr quint16 recColinfo = 0x007D;
constexpr quint16 recDimensions = 0x0200;
constexpr quint16 recLabelSst = 0x00FD;
constexpr quint16 recNumber = 0x0203;
constexpr quint16 recWindow2 = 0x023E;
constexpr quint16 recRow = 0x0208;

constexpr int maxRecordData = 8224;
constexpr int styleXfCount = 15;
constexpr quint16 xfRegular = styleXfCount;
constexpr quint16 xfBold = styleXfCount + 1;
constexpr quint16 fontRegular = 0;
constexpr quint16 fontBold = 5; // font index 4 does not exist in BIFF: the fifth record is index 5
constexpr int maxCellChars = 32767;

class Bytes {
public:
    explicit Bytes(QByteArray &out)
        : out(out) {}
    void u8(quint8 v) { out.append(char(v)); }
    void u16(quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    }
    void u32(quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    void f64(double v) {
        char b[8];
        qToLittleEndian(v, b);
        out.append(b, 8);
    }
    // Starts a record and returns the position of its header, for finishRecord.
    int beginRecord(quint16 type) {
        const int start = int(out.size());
        u16(type);
        u16(0);
        return start;
    }
    void finishRecord(int start) { qToLittleEndian(quint16(out.size() - start - 4), out.data() + start + 2); }

    QByteArray &out;
};

bool fitsOneByte(const QString &text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

void appendChars(Bytes &b, const QString &text, int from, int count, bool oneByte) {
    for (int i = from; i < from + count; ++i) {
        if (oneByte)
            b.u8(quint8(text.at(i).unicode()));
        else
            b.u16(text.at(i).unicode());
    }
}

// A string with an 8-bit length, as sheet names are stored.
void appendShortString(Bytes &b, const QString &text) {
    const bool oneByte = fitsOneByte(text);
    b.u8(quint8(text.size()));
    b.u8(oneByte ? 0 : 1);
    appendChars(b, text, 0, int(text.size()), oneByte);
}

void appendFont(Bytes &b, bool bold) {
    const int start = b.beginRecord(recFont);
    b.u16(200);               // 10 pt in twips
    b.u16(bold ? 0x0001 : 0); // older readers take boldness from this bit, newer ones from the weight
    b.u16(0x7FFF);            // automatic colour
    b.u16(bold ? 700 : 400);
    b.u16(0); // no super/subscript
    b.u8(0);  // no underline
    b.u8(2);  // swiss family
    b.u8(1);  // default character set
    b.u8(0);
    appendShortString(b, QStringLiteral("Arial"));
    b.finishRecord(start);
}

void appendXf(Bytes &b, quint16 font, bool styleXf) {
    const int start = b.beginRecord(recXf);
    b.u16(font);
    b.u16(0);                         // "General" number format
    b.u16(styleXf ? 0xFFF5 : 0x0001); // style XF / cell XF locked, parent style 0
    b.u8(0x20);                       // bottom-aligned, no wrap
    b.u8(0);
    b.u8(0);
    b.u8(styleXf ? 0x00 : 0xF8);
    b.u16(0); // no borders
    b.u16(0);
    b.u32(0);
    b.u16(0x20C0); // default pattern colours
    b.finishRecord(start);
}

// Width in 1/256 of the default font's digit width (about 7 pixels at 96 dpi).
quint16 columnWidthUnits(double points) {
    const double digits = points * (96.0 / 72.0) / 7.0;
    return quint16(qBound(0.0, std::round(digits * 256.0), 65535.0));
}

QString cellString(const ExportCell &cell) {
    return cell.text.size() > maxCellChars ? cell.text.left(maxCellChars) : cell.text;
}

bool isStringCell(const ExportCell &cell) {
    if (cell.kind == ExportCell::Kind::Text)
        return !cell.text.isEmpty();
    return cell.kind == ExportCell::Kind::Number && !std::isfinite(cell.number) && !cell.text.isEmpty();
}

class SharedStrings {
public:
    int indexOf(const QString &text) {
        ++references;
        const auto found = index.constFind(text);
        if (found != index.constEnd())
            return found.value();
        const int added = int(strings.size());
        index.insert(text, added);
        strings.append(text);
        return added;
    }

    // SST and its CONTINUE records, then EXTSST with the position of every bucket's first string.
    void append(Bytes &b) const {
        const int unique = int(strings.size());
        const int perBucket = qMax(8, (unique + 127) / 128);
        struct Bucket {
            quint32 streamPosition;
            quint16 recordOffset;
        };
        QVector<Bucket> buckets;

        int record = b.beginRecord(recSst);
        b.u32(quint32(references));
        b.u32(quint32(unique));
        auto used = [&] { return int(b.out.size()) - record - 4; };
        auto nextRecord = [&] {
            b.finishRecord(record);
            record = b.beginRecord(recContinue);
        };

        for (int i = 0; i < unique; ++i) {
            const QString &text = strings.at(i);
            const bool oneByte = fitsOneByte(text);
            const int charSize = oneByte ? 1 : 2;
            if (used() + 3 > maxRecordData)
                nextRecord();
            if (i % perBucket == 0)
                buckets.append({quint32(b.out.size()), quint16(b.out.size() - record)});
            b.u16(quint16(text.size()));
            b.u8(oneByte ? 0 : 1);
            int done = 0;
            while (done < text.size()) {
                int room = (maxRecordData - used()) / charSize;
                if (room == 0) {
                    nextRecord();
                    b.u8(oneByte ? 0 : 1); // a string continued in a new record repeats its width flag
                    room = (maxRecordData - 1) / charSize;
                }
                const int count = qMin(room, int(text.size()) - done);
                appendChars(b, text, done, count, oneByte);
                done += count;
            }
        }
        b.finishRecord(record);

        const int ext = b.beginRecord(recExtsst);
        b.u16(quint16(perBucket));
        for (const Bucket &bucket : buckets) {
            b.u32(bucket.streamPosition);
            b.u16(bucket.recordOffset);
            b.u16(0);
        }
        b.finishRecord(ext);
    }

private:
    QHash<QString, int> index;
    QVector<QString> strings;
    qint64 references = 0;
};

void appendSheet(Bytes &b, const ExportGrid &grid, const XlsDrawing &drawing, int sheet, int firstRow,
                 int rowCount, const QVector<quint32> &stringIndexOfCell, qint64 &cellCursor) {
    int start = b.beginRecord(recBof);
    b.u16(0x0600);
    b.u16(0x0010); // worksheet
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    b.finishRecord(start);

    for (int column = 0; column < grid.columnCount(); ++column) {
        if (grid.columnWidth(column) <= 0)
            continue;
        start = b.beginRecord(recColinfo);
        b.u16(quint16(column));
        b.u16(quint16(column));
        b.u16(columnWidthUnits(grid.columnWidth(column)));
        b.u16(xfRegular);
        b.u16(0);
        b.u16(0);
        b.finishRecord(start);
    }

    start = b.beginRecord(recDimensions);
    b.u32(0);
    b.u32(quint32(rowCount));
    b.u16(0);
    b.u16(quint16(rowCount > 0 ? grid.columnCount() : 0));
    b.u16(0);
    b.finishRecord(start);

    for (int r = 0; r < rowCount; ++r) {
        if (const double height = drawing.rowHeight(firstRow + r); height > 0) {
            start = b.beginRecord(recRow);
            b.u16(quint16(r));
            b.u16(0);
            b.u16(quint16(grid.columnCount()));
            b.u16(quint16(std::lround(height * 20))); // twips
            b.u16(0);
            b.u16(0);
            b.u32(0x000F0140); // height set by hand, default row format
            b.finishRecord(start);
        }
        for (int column = 0; column < grid.columnCount(); ++column) {
            const ExportCell &cell = grid.cell(firstRow + r, column);
            const quint16 xf = cell.bold ? xfBold : xfRegular;
            if (isStringCell(cell)) {
                start = b.beginRecord(recLabelSst);
                b.u16(quint16(r));
                b.u16(quint16(column));
                b.u16(xf);
                b.u32(stringIndexOfCell.at(int(cellCursor++)));
                b.finishRecord(start);
            } else if (cell.kind == ExportCell::Kind::Number && std::isfinite(cell.number)) {
                start = b.beginRecord(recNumber);
                b.u16(quint16(r));
                b.u16(quint16(column));
                b.u16(xf);
                b.f64(cell.number);
                b.finishRecord(start);
            }
        }
    }

    b.out.append(drawing.sheetRecords(sheet));

    start = b.beginRecord(recWindow2);
    b.u16(sheet == 0 ? 0x06B6 : 0x00B6); // gridlines, headers, zeros, outline; the first sheet selected
    b.u16(0);
    b.u16(0);
    b.u16(64);
    b.u16(0);
    b.u16(0);
    b.u16(0);
    b.u32(0);
    b.finishRecord(start);

    start = b.beginRecord(recEof);
    b.finishRecord(start);
}

} // namespace

WriteResult XlsWriter::write(const ExportGrid &grid, QIODevice *device) {
    SharedStrings strings;
    QVector<quint32> stringIndexOfCell;
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            const ExportCell &cell = grid.cell(row, column);
            if (isStringCell(cell))
                stringIndexOfCell.append(quint32(strings.indexOf(cellString(cell))));
        }
    }

    const int sheetCount = qMax(1, (grid.rowCount() + maxRowsPerSheet - 1) / maxRowsPerSheet);

    QByteArray stream;
    stream.reserve(qsizetype(grid.rowCount()) * grid.columnCount() * 24 + 8192);
    Bytes b(stream);

    int start = b.beginRecord(recBof);
    b.u16(0x0600);
    b.u16(0x0005); // workbook globals
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    b.finishRecord(start);

    start = b.beginRecord(recCodepage);
    b.u16(1200); // strings are Unicode
    b.finishRecord(start);

    start = b.beginRecord(recWindow1);
    b.u16(0);
    b.u16(0);
    b.u16(0x3000);
    b.u16(0x1E00);
    b.u16(0x0038);
    b.u16(0);
    b.u16(0);
    b.u16(1);
    b.u16(0x0258);
    b.finishRecord(start);

    start = b.beginRecord(recDatemode);
    b.u16(0);
    b.finishRecord(start);

    for (int i = 0; i < 4; ++i)
        appendFont(b, false);
    appendFont(b, true);
    for (int i = 0; i < styleXfCount; ++i)
        appendXf(b, fontRegular, true);
    appendXf(b, fontRegular, false);
    appendXf(b, fontBold, false);

    start = b.beginRecord(recStyle);
    b.u16(0x8000); // built-in style on XF 0
    b.u8(0);       // "Normal"
    b.u8(0xFF);
    b.finishRecord(start);

    QVector<int> sheetPositionFields;
    for (int sheet = 0; sheet < sheetCount; ++sheet) {
        start = b.beginRecord(recBoundsheet);
        sheetPositionFields.append(int(stream.size()));
        b.u32(0); // stream position of the sheet's BOF, filled in below
        b.u16(0); // visible worksheet
        appendShortString(b, QStringLiteral("Sheet%1").arg(sheet + 1));
        b.finishRecord(start);
    }

    const XlsDrawing drawing(grid, maxRowsPerSheet);
    stream.append(drawing.groupRecords());

    strings.append(b);

    start = b.beginRecord(recEof);
    b.finishRecord(start);

    qint64 cellCursor = 0;
    for (int sheet = 0; sheet < sheetCount; ++sheet) {
        qToLittleEndian(quint32(stream.size()), stream.data() + sheetPositionFields.at(sheet));
        const int firstRow = sheet * maxRowsPerSheet;
        const int rows = qMin(maxRowsPerSheet, grid.rowCount() - firstRow);
        appendSheet(b, grid, drawing, sheet, firstRow, qMax(0, rows), stringIndexOfCell, cellCursor);
    }

    return CompoundFileWriter::write(device, QStringLiteral("Workbook"), stream);
}
