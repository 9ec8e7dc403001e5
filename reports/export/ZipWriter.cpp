/*
 * Writes a zip archive front to back to a BufferedFileWriter. add() emits each entry's local
 * header with the CRC and sizes already known, lets the caller's DataWriter write the data, and
 * records the entry. finish() then appends the central directory and the end record from those
 * records. written_ tracks the archive offset, giving each entry's header offset and the
 * directory's position. All entries share the time stamp taken when the writer was made, and the
 * first error stops every later add and is returned by finish().
 */
#include "ZipWriter.h"

#include "BufferedFileWriter.h"
#include "Deflater.h"

#include <QDateTime>
#include <QtEndian>
#include <zlib.h>

namespace {

constexpr quint32 localHeaderSignature = 0x04034B50;
constexpr quint32 centralHeaderSignature = 0x02014B50;
constexpr quint32 endSignature = 0x06054B50;
constexpr quint16 versionNeeded = 20;            // deflate
constexpr quint16 versionMadeBy = (3 << 8) | 20; // Unix, so the file mode below is read
// Marks a regular file with mode rw-r--r--, placed in the upper 16 bits of the external attributes
// where Unix tools read it.
constexpr quint32 fileMode = 0100644u << 16;
constexpr quint16 stored = 0;
constexpr quint16 deflated = 8;
// The largest value the 32-bit size and offset fields hold.
constexpr quint64 largest = 0xFFFFFFFFull;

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

} // namespace

ZipWriter::ZipWriter(BufferedFileWriter &output)
    : output_(output) {
    const QDateTime now = QDateTime::currentDateTime();
    // DOS time counts in two-second steps: 14:30:46 gives (14 << 11) | (30 << 5) | 23 = 29655. The
    // date packs the years since 1980, the month and the day the same way.
    time_ = quint16((now.time().hour() << 11) | (now.time().minute() << 5) | (now.time().second() / 2));
    date_ = quint16(((now.date().year() - 1980) << 9) | (now.date().month() << 5) | now.date().day());
}

// Every byte written through here advances the offset. Data written by a DataWriter is counted in
// add() instead.
void ZipWriter::write(const QByteArray &bytes) {
    output_.write(bytes);
    written_ += quint64(bytes.size());
}

void ZipWriter::add(const QString &name, quint16 method, const Deflated &sizes, const DataWriter &writeData) {
    if (!error_.isEmpty())
        return;
    // written_ is this entry's offset, so it must fit its 32-bit field just as the sizes must.
    if (sizes.size > largest || sizes.compressedSize > largest || written_ > largest) {
        error_ = QStringLiteral("The file would be larger than 4 GB.");
        return;
    }
    // offset is the position of the local header, which the central directory points back to.
    const Entry entry{name.toUtf8(),       method,           sizes.crc, quint32(sizes.compressedSize),
                      quint32(sizes.size), quint32(written_)};
    QByteArray header;
    put32(header, localHeaderSignature);
    put16(header, versionNeeded);
    put16(header, 0); // no flags: the names are ASCII, the sizes come first
    put16(header, entry.method);
    put16(header, time_);
    put16(header, date_);
    put32(header, entry.crc);
    put32(header, entry.compressedSize);
    put32(header, entry.size);
    // The name's length is the length of its UTF-8 bytes.
    put16(header, quint16(entry.name.size()));
    put16(header, 0); // no extra field
    header.append(entry.name);
    write(header);
    // The data goes straight to the output, bypassing write(), so written_ is advanced below by
    // the size the caller declared.
    if (const WriteResult data = writeData(output_); !data) {
        error_ = data.error;
        return;
    }
    written_ += sizes.compressedSize;
    entries_.append(entry);
}

void ZipWriter::addStored(const QString &name, const QByteArray &bytes) {
    // Stored data is its own compressed form, so both sizes equal the byte count.
    const Deflated sizes{
        quint32(crc32_z(0, reinterpret_cast<const Bytef *>(bytes.constData()), size_t(bytes.size()))),
        quint64(bytes.size()), quint64(bytes.size())};
    add(name, stored, sizes, [&](BufferedFileWriter &output) {
        output.write(bytes);
        return WriteResult::success();
    });
}

void ZipWriter::addDeflated(const QString &name, const QByteArray &bytes) {
    QByteArray compressed;
    // The whole entry is compressed into memory first, because its sizes and CRC must come before
    // the data.
    Deflater deflater([&](const char *data, qint64 size) { compressed.append(data, size); });
    deflater.add(bytes);
    deflater.finish();
    // The CRC and sizes are read after finish(), once the Deflater has seen every byte.
    addDeflated(name, {deflater.crc(), deflater.size(), deflater.compressedSize()},
                [&](BufferedFileWriter &output) {
                    output.write(compressed);
                    return WriteResult::success();
                });
}

void ZipWriter::addDeflated(const QString &name, const Deflated &entry, const DataWriter &writeData) {
    add(name, deflated, entry, writeData);
}

WriteResult ZipWriter::finish() {
    if (!error_.isEmpty())
        return WriteResult::failure(error_);
    // The directory starts where the last entry's data ended.
    const quint64 directoryOffset = written_;
    QByteArray directory;
    for (const Entry &entry : entries_) {
        put32(directory, centralHeaderSignature);
        put16(directory, versionMadeBy);
        put16(directory, versionNeeded);
        put16(directory, 0);
        put16(directory, entry.method);
        put16(directory, time_);
        put16(directory, date_);
        put32(directory, entry.crc);
        put32(directory, entry.compressedSize);
        put32(directory, entry.size);
        put16(directory, quint16(entry.name.size()));
        put16(directory, 0); // extra field
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, fileMode);
        put32(directory, entry.offset);
        directory.append(entry.name);
    }
    // This is checked before the end record is appended, because the end record's offset field
    // must hold directoryOffset.
    if (directoryOffset + quint64(directory.size()) > largest)
        return WriteResult::failure(QStringLiteral("The file would be larger than 4 GB."));
    // The recorded size covers the central headers only, not the end record appended after them.
    const quint32 directorySize = quint32(directory.size());
    put32(directory, endSignature);
    put16(directory, 0);
    put16(directory, 0);
    // These are the entries on this disk and in total; with a single disk, both are the same
    // count.
    put16(directory, quint16(entries_.size()));
    put16(directory, quint16(entries_.size()));
    put32(directory, directorySize);
    put32(directory, quint32(directoryOffset));
    put16(directory, 0); // comment
    write(directory);
    return WriteResult::success();
}
