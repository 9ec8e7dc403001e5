/*
 * Turns the pictures of exported rows into BIFF8 drawing records made of nested Escher records.
 * placeRow is called for each row as it is written. It encodes each distinct image once as PNG,
 * keyed by the picture's cacheKey, and records one placement per picture cell. finish() then gives
 * each sheet that holds pictures a drawing id and blocks of shape ids. Only after that do
 * groupRecords() and sheetRecords() produce bytes. groupRecords() gives the workbook-wide drawing
 * group with the picture store. sheetRecords() gives, per sheet, a group shape followed by a
 * picture shape and an OBJ record for each placement. Picture numbers are 1-based store positions,
 * and shapes refer to pictures by them.
 */
#include "XlsDrawing.h"

#include "ExportGrid.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

constexpr quint16 recMsoDrawingGroup = 0x00EB;
constexpr quint16 recMsoDrawing = 0x00EC;
constexpr quint16 recObj = 0x005D;
constexpr quint16 recContinue = 0x003C;
// The most data bytes one BIFF record may carry; biffRecords moves anything longer into CONTINUE
// records.
constexpr int maxRecordData = 8224;

// Used for grid columns whose width is 0 or less and for columns past the grid's end in
// clientAnchor, so no width used as a divisor is ever zero.
constexpr double defaultColumnWidth = 48.0; // points: 8.43 digits of the default font
constexpr double maxRowHeight = 409.0;      // points, the format's limit
// finish() hands out shape ids in blocks of this size, and each sheet's first id is a multiple of
// it.
constexpr int shapeIdsPerCluster = 1024;
constexpr quint16 blipTypePng = 6;
constexpr quint16 shapeTypePictureFrame = 75;

// Every multi-byte field, in both BIFF and Escher records, is written little-endian.
void put16(QByteArray &out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Builds the 8-byte Escher header: version in the low 4 bits and instance in the upper 12 bits of
// the first word, then the type and the body length. Example: version 2, instance 6 gives 0x0062.
QByteArray escherHeader(quint16 version, quint16 instance, quint16 type, quint32 length) {
    QByteArray out;
    put16(out, quint16(version | (instance << 4)));
    put16(out, type);
    put32(out, length);
    return out;
}

// The length comes from the finished body, so containers are built inside-out by joining children
// that are already complete.
QByteArray escher(quint16 version, quint16 instance, quint16 type, const QByteArray &body) {
    return escherHeader(version, instance, type, quint32(body.size())) + body;
}

// A BIFF record, continued in CONTINUE records when the data is longer than one record holds.
QByteArray biffRecords(quint16 type, const QByteArray &data) {
    QByteArray out;
    qsizetype offset = 0;
    // A do-while, so empty data still yields one record of length 0. Example: 20000 bytes become
    // 8224 under the given type, then 8224 and 3552 under CONTINUE.
    do {
        const qsizetype count = qMin<qsizetype>(maxRecordData, data.size() - offset);
        put16(out, offset == 0 ? type : recContinue);
        put16(out, quint16(count));
        out.append(data.constData() + offset, count);
        offset += count;
    } while (offset < data.size());
    return out;
}

// OBJ record data as subrecords of type, length and data: the common object data (picture kind and
// the object id), a clipboard format, the picture flags, then the end subrecord. sheetRecords
// passes the placement's 1-based position within its sheet as the id.
QByteArray pictureObject(int objectId) {
    QByteArray out;
    put16(out, 0x0015); // common object data
    put16(out, 0x0012);
    put16(out, 0x0008); // picture
    put16(out, quint16(objectId));
    put16(out, 0x6011); // locked, printed, automatic fill and line
    out.append(12, '\0');
    put16(out, 0x0007); // clipboard format: neither metafile nor bitmap
    put16(out, 0x0002);
    put16(out, 0xFFFF);
    put16(out, 0x0008); // picture flags: automatic size
    put16(out, 0x0002);
    put16(out, 0x0001);
    put32(out, 0); // end
    return out;
}

} // namespace

// Widths of 0 or less are replaced by the default, so every stored width is positive.
XlsDrawing::XlsDrawing(const ExportGrid &columns) {
    for (int column = 0; column < columns.columnCount(); ++column) {
        const double width = columns.columnWidth(column);
        columnWidths.append(width > 0 ? width : defaultColumnWidth);
    }
}

// The returned height is the tallest picture of the row, capped at 409 points. Example: pictures
// 30 and 500 points tall give 409. Null pictures and pictures that fail to encode as PNG are
// skipped, so they neither count nor get a placement.
double XlsDrawing::placeRow(int sheet, int row, const ExportRow &cells) {
    double height = 0;
    for (int column = 0; column < cells.size(); ++column) {
        const ExportCell &cell = cells.at(column);
        if (cell.kind != ExportCell::Kind::Picture || cell.picture.isNull())
            continue;
        // 0 means the image is not stored yet, because stored pictures are numbered from 1. The
        // same image in many cells is therefore encoded once.
        int blip = blipByImage.value(cell.picture.cacheKey(), 0);
        if (blip == 0) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!cell.picture.save(&buffer, "PNG"))
                continue;
            // The uid is the 16-byte MD4 hash of the PNG bytes. The reference count starts at 0
            // and is raised below for this first use too.
            blips.append({png, QCryptographicHash::hash(png, QCryptographicHash::Md4), 0});
            blip = int(blips.size());
            blipByImage.insert(cell.picture.cacheKey(), blip);
        }
        ++blips[blip - 1].references;
        const QSizeF size = cell.pictureSizeInPoints();
        placements.append({sheet, row, column, size, blip});
        // The sheet's entry is created by its first picture, so sheets without pictures never
        // appear in shapesBySheet.
        shapesBySheet[sheet].placementIndexes.append(int(placements.size()) - 1);
        height = qMin(maxRowHeight, qMax(height, size.height()));
    }
    return height;
}

void XlsDrawing::finish() {
    // Shape ids come in clusters of 1024 owned by one drawing; the group shape of each drawing
    // takes the first id of its first cluster.
    QList<int> sheets = shapesBySheet.keys();
    // QHash key order is unspecified; sorting gives the sheets drawing ids 1, 2, … in sheet order.
    std::sort(sheets.begin(), sheets.end());
    int drawingId = 0;
    for (const int sheet : sheets) {
        SheetShapes &shapes = shapesBySheet[sheet];
        shapes.drawingId = ++drawingId;
        // Each sheet starts at the block after the blocks already used. Example: a first sheet
        // with 3 pictures needs 4 ids (its group plus 3) and starts at 1024 with one block of 4. A
        // first sheet with 1500 pictures needs 1501 ids, takes blocks of 1024 and 477, and the
        // next sheet starts at 3072.
        shapes.firstShapeId = int(clusters.size() + 1) * shapeIdsPerCluster;
        int left = int(shapes.placementIndexes.size()) + 1;
        while (left > 0) {
            const int used = qMin(left, shapeIdsPerCluster);
            clusters.append({shapes.drawingId, used});
            left -= used;
        }
        // Ends as the highest id of the last sheet. Example: 1024 + 3 = 1027 for one sheet holding
        // 3 pictures.
        lastShapeId = shapes.firstShapeId + int(shapes.placementIndexes.size());
    }
}

// Needs finish() to have run, since it reads clusters and lastShapeId. Without pictures it returns
// nothing, so no drawing group record is written.
QByteArray XlsDrawing::groupRecords() const {
    if (isEmpty())
        return QByteArray();

    QByteArray dgg;
    // Fields written: the next free shape id, the block count plus one, the shapes saved (pictures
    // plus one group per sheet), the number of drawings, then a drawing id and used-id count per
    // block. Example: one sheet with 3 pictures gives 1028, 2, 4, 1, then the pair 1, 4.
    put32(dgg, quint32(lastShapeId + 1));
    put32(dgg, quint32(clusters.size() + 1));
    put32(dgg, quint32(placements.size() + shapesBySheet.size()));
    put32(dgg, quint32(shapesBySheet.size()));
    for (const auto &[drawing, used] : clusters) {
        put32(dgg, quint32(drawing));
        put32(dgg, quint32(used));
    }

    QByteArray store;
    for (const Blip &blip : blips) {
        // Picture record body: the 16-byte uid, one 0xFF byte, then the PNG bytes.
        QByteArray blipBody = blip.uid;
        blipBody.append(char(0xFF));
        blipBody.append(blip.png);
        const QByteArray blipRecord = escher(0, 0x6E0, 0xF01E, blipBody);

        // Store entry: the picture type twice, the uid, a 16-bit field, the picture record's size,
        // the reference count, a zero offset and four zero bytes, followed by the picture record
        // itself.
        QByteArray entry;
        entry.append(char(blipTypePng));
        entry.append(char(blipTypePng));
        entry.append(blip.uid);
        put16(entry, 0x00FF);
        put32(entry, quint32(blipRecord.size()));
        put32(entry, quint32(blip.references));
        put32(entry, 0);       // stored here, not in a delay stream
        entry.append(4, '\0'); // no name
        entry.append(blipRecord);
        store.append(escher(2, blipTypePng, 0xF007, entry));
    }

    // The store container's instance is the number of pictures. Its entries follow the order of
    // blips, which is the 1-based order that shape options refer to.
    const QByteArray container =
        escher(0xF, 0, 0xF000, escher(0, 0, 0xF006, dgg) + escher(0xF, quint16(blips.size()), 0xF001, store));
    return biffRecords(recMsoDrawingGroup, container);
}

// The right-edge offset is in 1/1024 of the end column's width, and the walk stops at column 255.
// Example: a 100-point picture over 48-point columns leaves 52, then 4, after two columns. It ends
// in the third column at round(1024·4/48) = 85.
QByteArray XlsDrawing::clientAnchor(const Placement &placement) const {
    // From the cell's top left corner, across as many columns as the width needs.
    int column = placement.column;
    double remaining = placement.size.width();
    auto widthOf = [&](int c) { return c < columnWidths.size() ? columnWidths.at(c) : defaultColumnWidth; };
    while (remaining > widthOf(column) && column < 255) {
        remaining -= widthOf(column);
        ++column;
    }
    const quint16 rightOffset =
        quint16(qBound(0.0, std::round(1024.0 * remaining / widthOf(column)), 1023.0));

    QByteArray anchor;
    put16(anchor, 0); // moves and sizes with its cells
    put16(anchor, quint16(placement.column));
    put16(anchor, 0);
    put16(anchor, quint16(placement.row));
    put16(anchor, 0);
    put16(anchor, quint16(column));
    put16(anchor, rightOffset);
    // The row is as tall as the picture (up to the row height limit), so the picture ends at the next row's
    // top.
    put16(anchor, quint16(qMin(placement.row + 1, 65535)));
    put16(anchor, 0);
    return escher(0, 0, 0xF010, anchor);
}

// Returns nothing for a sheet without pictures. The group shape takes firstShapeId and the
// pictures take the ids after it, so after the loop shapeId is the last id used. Example: group
// 1024 and pictures 1025–1027 give the drawing atom 4 shapes and last id 1027.
QByteArray XlsDrawing::sheetRecords(int sheet) const {
    const auto found = shapesBySheet.constFind(sheet);
    if (found == shapesBySheet.constEnd())
        return QByteArray();
    const SheetShapes &shapes = found.value();

    QVector<QByteArray> pictureShapes;
    int shapeId = shapes.firstShapeId;
    for (const int index : shapes.placementIndexes) {
        const Placement &placement = placements.at(index);
        QByteArray shape;
        put32(shape, quint32(++shapeId));
        put32(shape, 0x0A00); // has an anchor, has a shape type
        QByteArray options;
        put16(options, 0x4104); // the picture: an index into the picture store
        put32(options, quint32(placement.blip));
        // Each picture shape container holds a shape atom with the picture-frame type as its
        // instance, one option (the picture's store number), the anchor, and an empty client data
        // record.
        pictureShapes.append(escher(0xF, 0, 0xF004,
                                    escher(2, shapeTypePictureFrame, 0xF00A, shape) +
                                        escher(3, 1, 0xF00B, options) + clientAnchor(placement) +
                                        escher(0, 0, 0xF011, QByteArray())));
    }

    QByteArray groupShape;
    put32(groupShape, quint32(shapes.firstShapeId));
    put32(groupShape, 0x0005); // group, top of the drawing
    const QByteArray groupContainer =
        escher(0xF, 0, 0xF004, escher(1, 0, 0xF009, QByteArray(16, '\0')) + escher(2, 0, 0xF00A, groupShape));
    // The drawing container and the group-of-shapes container headers state the length of
    // everything after them. The picture shapes are spread over several MSODRAWING records, so
    // that total is summed first.
    quint32 shapesLength = quint32(groupContainer.size());
    for (const QByteArray &shape : pictureShapes)
        shapesLength += quint32(shape.size());

    QByteArray drawing;
    put32(drawing, quint32(pictureShapes.size() + 1));
    put32(drawing, quint32(shapeId));
    const QByteArray drawingAtom = escher(0, quint16(shapes.drawingId), 0xF008, drawing);
    // The + 8 counts the group-of-shapes container header that follows the drawing atom inside the
    // drawing container.
    const QByteArray opening = escherHeader(0xF, 0, 0xF002, quint32(drawingAtom.size() + 8) + shapesLength) +
                               drawingAtom + escherHeader(0xF, 0, 0xF003, shapesLength) + groupContainer;

    // Each picture shape is followed by its object record; the first also carries the opening.
    QByteArray out;
    // Each piece passes through biffRecords, so a picture larger than one record goes on in
    // CONTINUE records. The headers in the opening already count the later shapes.
    for (int i = 0; i < pictureShapes.size(); ++i) {
        out.append(biffRecords(recMsoDrawing, i == 0 ? opening + pictureShapes.at(i) : pictureShapes.at(i)));
        out.append(biffRecords(recObj, pictureObject(i + 1)));
    }
    return out;
}
