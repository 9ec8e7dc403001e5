/*
 * Writes the rows as a BIFF8 workbook in a compound-file stream named "Workbook". XlsWriter::write
 * first checks the device, then passes every row to a Workbook. Workbook::add writes each row's
 * cell records to a temporary file and gathers shared strings and pictures, starting a new sheet
 * every rowsPerSheet rows. Workbook::write then finishes the pictures and strings and builds the
 * globals with placeholder sheet positions. It works out each sheet's stream position from the
 * now-known sizes and patches it in. Finally it streams the globals, strings, globals EOF, and
 * each sheet's head, stored cells and tail, in that order.
 */
#include "XlsWriter.h"

#include "BiffBytes.h"
#include "BufferedFileWriter.h"
#include "CompoundFileWriter.h"
#include "SpillFile.h"
#include "XlsDrawing.h"
#include "XlsSharedStrings.h"

#include <QVector>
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
constexpr quint16 recColinfo = 0x007D;
constexpr quint16 recDimensions = 0x0200;
constexpr quint16 recLabelSst = 0x00FD;
constexpr quint16 recNumber = 0x0203;
constexpr quint16 recWindow2 = 0x023E;
constexpr quint16 recRow = 0x0208;

// The fifteen style XFs come first, so the two cell XFs written after them get indices 15
// (regular) and 16 (bold).
constexpr int styleXfCount = 15;
constexpr quint16 xfRegular = styleXfCount;
constexpr quint16 xfBold = styleXfCount + 1;
constexpr quint16 fontRegular = 0;
constexpr quint16 fontBold = 5; // font index 4 does not exist in BIFF: the fifth record is index 5
// Longer cell texts are cut to this many characters by cellString.
constexpr int maxCellChars = 32767;

// A string with an 8-bit length, as sheet names are stored.
void appendShortString(BiffBytes &b, const QString &text) {
    // The length is one byte, so the text must stay within 255 characters.
    const bool oneByte = BiffBytes::fitsOneByte(text);
    b.u8(quint8(text.size()));
    b.u8(oneByte ? 0 : 1);
    b.chars(text, 0, int(text.size()), oneByte);
}

void appendFont(BiffBytes &b, bool bold) {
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

void appendXf(BiffBytes &b, quint16 font, bool styleXf) {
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
    // Example: 48 points are 64 pixels, or 9.14 digits, which gives 2341 units.
    const double digits = points * (96.0 / 72.0) / 7.0;
    return quint16(qBound(0.0, std::round(digits * 256.0), 65535.0));
}

QString cellString(const ExportCell &cell) {
    return cell.text.size() > maxCellChars ? cell.text.left(maxCellChars) : cell.text;
}

// A Number cell holding NaN or infinity is written as its text. A cell with empty text gets no
// string record.
bool isStringCell(const ExportCell &cell) {
    if (cell.kind == ExportCell::Kind::Text)
        return !cell.text.isEmpty();
    return cell.kind == ExportCell::Kind::Number && !std::isfinite(cell.number) && !cell.text.isEmpty();
}

// The rows as they come: their cell records go to a temporary file, sheet after sheet, while
// the shared strings and pictures are gathered. The workbook globals, which come first in the
// stream and give the sheets' positions, are made once every row is in.
class Workbook {
public:
    // Starts with one sheet, so a workbook without rows still has a sheet.
    Workbook(const ExportGrid &columns, int rowsPerSheet)
        : columns_(columns)
        , rowsPerSheet_(rowsPerSheet)
        , drawing_(columns) {
        sheets_.append(SheetCells());
    }

    void add(const ExportRow &row);
    WriteResult write(QIODevice *device);

private:
    struct SheetCells {
        qint64 from = 0; // in the temporary file
        qint64 length = 0;
        int rows = 0;
    };

    QByteArray globalsUpToStrings(QVector<int> &sheetPositionFields) const;
    QByteArray sheetHead(const SheetCells &sheet) const;
    QByteArray sheetTail(int sheet) const;

    const ExportGrid &columns_;
    const int rowsPerSheet_;
    XlsSharedStrings strings_;
    XlsDrawing drawing_;
    SpillFile cells_;
    QVector<SheetCells> sheets_;
    QByteArray row_;
};

void Workbook::add(const ExportRow &row) {
    // The new sheet's cells start where the temporary file currently ends. Example: with 3 rows
    // per sheet, the fourth row becomes row 0 of the second sheet.
    if (sheets_.last().rows == rowsPerSheet_)
        sheets_.append({cells_.size(), 0, 0});
    const int sheet = int(sheets_.size()) - 1;
    const int r = sheets_.last().rows++;
    const int columnCount = columns_.columnCount();

    row_.resize(0); // keeps its room for the next row
    BiffBytes b(row_);
    // Only rows holding pictures get a ROW record, written before their cells. The height is in
    // twips, so the 409-point cap gives 8180.
    if (const double height = drawing_.placeRow(sheet, r, row); height > 0) {
        const int start = b.beginRecord(recRow);
        b.u16(quint16(r));
        b.u16(0);
        b.u16(quint16(columnCount));
        b.u16(quint16(std::lround(height * 20))); // twips
        b.u16(0);
        b.u16(0);
        b.u32(0x000F0140); // height set by hand, default row format
        b.finishRecord(start);
    }
    // Columns past the row's end are read as a default-constructed cell.
    static const ExportCell empty;
    for (int column = 0; column < columnCount; ++column) {
        const ExportCell &cell = column < row.size() ? row.at(column) : empty;
        const quint16 xf = cell.bold ? xfBold : xfRegular;
        if (isStringCell(cell)) {
            const int start = b.beginRecord(recLabelSst);
            b.u16(quint16(r));
            b.u16(quint16(column));
            b.u16(xf);
            b.u32(strings_.indexOf(cellString(cell)));
            b.finishRecord(start);
        } else if (cell.kind == ExportCell::Kind::Number && std::isfinite(cell.number)) {
            const int start = b.beginRecord(recNumber);
            b.u16(quint16(r));
            b.u16(quint16(column));
            b.u16(xf);
            b.f64(cell.number);
            b.finishRecord(start);
        }
    }
    // The row goes to the temporary file in one piece; length is the sheet's byte count there,
    // used by write() both to work out positions and to copy the cells.
    cells_.append(row_);
    sheets_.last().length += row_.size();
}

// sheetPositionFields receives the offset in out of each BOUNDSHEET's position field, for write()
// to patch. The drawing group is taken from drawing_, so drawing_.finish() must already have run.
QByteArray Workbook::globalsUpToStrings(QVector<int> &sheetPositionFields) const {
    QByteArray out;
    BiffBytes b(out);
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

    // Four regular fonts, then the bold one, so the bold font is the fifth record.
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

    for (int sheet = 0; sheet < sheets_.size(); ++sheet) {
        start = b.beginRecord(recBoundsheet);
        sheetPositionFields.append(int(out.size()));
        b.u32(0); // stream position of the sheet's BOF, filled in by write()
        b.u16(0); // visible worksheet
        appendShortString(b, QStringLiteral("Sheet%1").arg(sheet + 1));
        b.finishRecord(start);
    }

    out.append(drawing_.groupRecords());
    return out;
}

// Only columns with a positive width get a COLINFO record. DIMENSIONS gives the row range and the
// column count, with 0 columns for a sheet without rows.
QByteArray Workbook::sheetHead(const SheetCells &sheet) const {
    QByteArray out;
    BiffBytes b(out);
    int start = b.beginRecord(recBof);
    b.u16(0x0600);
    b.u16(0x0010); // worksheet
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    b.finishRecord(start);

    for (int column = 0; column < columns_.columnCount(); ++column) {
        if (columns_.columnWidth(column) <= 0)
            continue;
        start = b.beginRecord(recColinfo);
        b.u16(quint16(column));
        b.u16(quint16(column));
        b.u16(columnWidthUnits(columns_.columnWidth(column)));
        b.u16(xfRegular);
        b.u16(0);
        b.u16(0);
        b.finishRecord(start);
    }

    start = b.beginRecord(recDimensions);
    b.u32(0);
    b.u32(quint32(sheet.rows));
    b.u16(0);
    b.u16(quint16(sheet.rows > 0 ? columns_.columnCount() : 0));
    b.u16(0);
    b.finishRecord(start);
    return out;
}

// The sheet's drawing records, empty when it has no pictures, come before WINDOW2 and EOF.
QByteArray Workbook::sheetTail(int sheet) const {
    QByteArray out = drawing_.sheetRecords(sheet);
    BiffBytes b(out);
    int start = b.beginRecord(recWindow2);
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
    return out;
}

WriteResult Workbook::write(QIODevice *device) {
    // Both must finish first: the globals, the sheet tails and byteSize() depend on the ids and
    // counts they settle.
    drawing_.finish();
    strings_.finish();

    QVector<int> sheetPositionFields;
    QByteArray globals = globalsUpToStrings(sheetPositionFields);
    // The SST starts right after the globals; EXTSST needs this position.
    const quint32 stringsPosition = quint32(globals.size());
    QByteArray globalsEnd;
    BiffBytes end(globalsEnd);
    end.finishRecord(end.beginRecord(recEof));

    QVector<QByteArray> heads;
    QVector<QByteArray> tails;
    // Example: 1000 bytes of globals, 500 of strings and a 4-byte EOF put the first sheet's BOF at
    // 1504. Each later sheet adds the previous sheet's head, cell bytes and tail.
    quint64 position = quint64(globals.size()) + quint64(strings_.byteSize()) + quint64(globalsEnd.size());
    for (int sheet = 0; sheet < sheets_.size(); ++sheet) {
        qToLittleEndian(quint32(position), globals.data() + sheetPositionFields.at(sheet));
        heads.append(sheetHead(sheets_.at(sheet)));
        tails.append(sheetTail(sheet));
        position +=
            quint64(heads.last().size()) + quint64(sheets_.at(sheet).length) + quint64(tails.last().size());
    }

    // The stream's total size is given up front. The callback writes in the same order the
    // positions were worked out, and it stops with the temporary file's error if copying fails.
    return CompoundFileWriter::write(
        device, QStringLiteral("Workbook"), position, [&](BufferedFileWriter &output) {
            output.write(globals);
            if (!strings_.write(output, stringsPosition))
                return WriteResult::failure(strings_.error());
            output.write(globalsEnd);
            for (int sheet = 0; sheet < sheets_.size(); ++sheet) {
                output.write(heads.at(sheet));
                if (!cells_.copyTo(output, sheets_.at(sheet).from, sheets_.at(sheet).length))
                    return WriteResult::failure(cells_.error());
                output.write(tails.at(sheet));
            }
            return WriteResult::success();
        });
}

} // namespace

WriteResult XlsWriter::write(const ExportGrid &columns, const ExportRowSource &rows, QIODevice *device,
                             int rowsPerSheet) {
    // A file that cannot be written fails before any row is read.
    if (const WriteResult ready = BufferedFileWriter(device).check(); !ready)
        return ready;
    Workbook book(columns, rowsPerSheet);
    // The row source is called with a callback that receives each row in turn.
    rows([&](const ExportRow &row) { book.add(row); });
    return book.write(device);
}

WriteResult XlsWriter::write(const ExportGrid &grid, QIODevice *device) {
    return write(grid, grid.rowSource(), device);
}
