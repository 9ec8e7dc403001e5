/*
 * Lays out the whole compound file before any stream byte is written. The sector sequence is the
 * stream's data sectors, one directory sector, the FAT sectors and then any DIFAT sectors. Because
 * every sector number is known up front, the header goes out first, the caller's writer streams
 * the data straight through, and the directory, FAT and DIFAT follow. The stream must come out at
 * exactly streamSize bytes, or every later sector would land at the wrong place.
 */
#include "CompoundFileWriter.h"

#include "BufferedFileWriter.h"

#include <QVector>
#include <QtEndian>

namespace {

constexpr quint32 sectorSize = 512;
constexpr quint32 idsPerSector = sectorSize / 4;
constexpr quint32 headerDifatEntries = 109;
constexpr quint32 miniStreamCutoff = 4096;

constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSector = 0xFFFFFFFD;
constexpr quint32 difatSector = 0xFFFFFFFC;
constexpr quint32 noStream = 0xFFFFFFFF;

void put16(QByteArray &bytes, int offset, quint16 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

void put32(QByteArray &bytes, int offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

// Builds one 128-byte directory entry. The name is cut to 31 UTF-16 units, and its length field
// counts the closing null in bytes, so "Root Entry" (10 units) gives 22.
QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 startSector,
                          quint32 size) {
    QByteArray entry(128, '\0');
    const QString shortName = name.left(31);
    for (int i = 0; i < shortName.size(); ++i)
        put16(entry, i * 2, shortName.at(i).unicode());
    put16(entry, 64, quint16((shortName.size() + 1) * 2));
    entry[66] = char(type);
    entry[67] = 1; // black: a two-entry tree is trivially balanced
    put32(entry, 68, noStream);
    put32(entry, 72, noStream);
    put32(entry, 76, child);
    put32(entry, 116, startSector);
    put32(entry, 120, size);
    return entry;
}

QByteArray unusedDirectoryEntry() {
    QByteArray entry(128, '\0');
    put32(entry, 68, noStream);
    put32(entry, 72, noStream);
    put32(entry, 76, noStream);
    return entry;
}

} // namespace

WriteResult CompoundFileWriter::write(QIODevice *device, const QString &streamName, quint64 streamSize,
                                      const StreamWriter &writeStream) {
    BufferedFileWriter output(device);
    if (const WriteResult ready = output.check(); !ready)
        return ready;

    // A stream below the cutoff is padded to it, so that it never goes to the mini stream.
    const quint64 storedSize = qMax<quint64>(streamSize, miniStreamCutoff);
    if (storedSize > 0x7FFFFE00ull)
        return WriteResult::failure(QStringLiteral("The workbook is too large."));

    // Finds how many FAT sectors are needed to map every sector, including the FAT and DIFAT
    // sectors themselves. Each DIFAT sector holds 127 FAT sector numbers plus a link to the next
    // one. Example: a 10000-byte stream needs 20 data sectors, so the total is 20 + 1 + 1 = 22;
    // one FAT sector maps 128 sectors, so the loop stops at fatCount 1.
    const quint32 dataSectors = quint32((storedSize + sectorSize - 1) / sectorSize);
    const quint32 directorySector = dataSectors;
    quint32 fatCount = 1;
    quint32 difatCount = 0;
    for (;;) {
        difatCount = fatCount > headerDifatEntries
                         ? (fatCount - headerDifatEntries + idsPerSector - 2) / (idsPerSector - 1)
                         : 0;
        const quint32 total = dataSectors + 1 + fatCount + difatCount;
        if (quint64(fatCount) * idsPerSector >= total)
            break;
        ++fatCount;
    }
    const quint32 firstFat = directorySector + 1;
    const quint32 firstDifat = firstFat + fatCount;

    // The FAT covers whole FAT sectors; entries past the last sector in use stay free. The data
    // sectors chain in order, 0 → 1 → … → end of chain.
    QVector<quint32> fat(int(fatCount * idsPerSector), freeSector);
    for (quint32 i = 0; i < dataSectors; ++i)
        fat[int(i)] = i + 1 < dataSectors ? i + 1 : endOfChain;
    fat[int(directorySector)] = endOfChain;
    for (quint32 i = 0; i < fatCount; ++i)
        fat[int(firstFat + i)] = fatSector;
    for (quint32 i = 0; i < difatCount; ++i)
        fat[int(firstDifat + i)] = difatSector;

    QByteArray header(int(sectorSize), '\0');
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    memcpy(header.data(), signature, sizeof signature);
    put16(header, 24, 0x003E);
    put16(header, 26, 0x0003);
    put16(header, 28, 0xFFFE);
    put16(header, 30, 9);
    put16(header, 32, 6);
    put32(header, 44, fatCount);
    put32(header, 48, directorySector);
    put32(header, 56, miniStreamCutoff);
    put32(header, 60, endOfChain);
    put32(header, 64, 0);
    put32(header, 68, difatCount > 0 ? firstDifat : endOfChain);
    put32(header, 72, difatCount);
    // The header's own list holds the first 109 FAT sector numbers; unused slots are marked free.
    for (quint32 i = 0; i < headerDifatEntries; ++i)
        put32(header, int(76 + i * 4), i < fatCount ? firstFat + i : freeSector);
    output.write(header);

    if (const WriteResult written = writeStream(output); !written)
        return written;
    // This pads the data to whole sectors, and it also covers the padding up to the cutoff.
    // Example: 1000 bytes stored as 4096 gives 8 sectors and 3096 zero bytes. The directory
    // records 4096 as the stream size, so a reader sees those zeros as part of the stream.
    const quint64 padding = quint64(dataSectors) * sectorSize - streamSize;
    output.write(QByteArray(int(padding), '\0'));

    QByteArray directory;
    // The root has no mini stream, so it gets the end-of-chain start and size 0. Its child, entry
    // 1, is the single stream, which starts at sector 0. Two unused entries fill the rest of the
    // 512-byte directory sector.
    directory.append(directoryEntry(QStringLiteral("Root Entry"), 5, 1, endOfChain, 0));
    directory.append(directoryEntry(streamName, 2, noStream, 0, quint32(storedSize)));
    directory.append(unusedDirectoryEntry());
    directory.append(unusedDirectoryEntry());
    output.write(directory);

    QByteArray fatBytes(fat.size() * 4, '\0');
    for (int i = 0; i < fat.size(); ++i)
        put32(fatBytes, i * 4, fat[i]);
    output.write(fatBytes);

    // DIFAT sectors continue the FAT list where the header's 109 entries stop. The last slot of
    // each sector links to the next DIFAT sector, or holds end of chain in the final one.
    for (quint32 d = 0; d < difatCount; ++d) {
        QByteArray sector(int(sectorSize), '\0');
        for (quint32 i = 0; i < idsPerSector - 1; ++i) {
            const quint32 fatIndex = headerDifatEntries + d * (idsPerSector - 1) + i;
            put32(sector, int(i * 4), fatIndex < fatCount ? firstFat + fatIndex : freeSector);
        }
        put32(sector, int((idsPerSector - 1) * 4), d + 1 < difatCount ? firstDifat + d + 1 : endOfChain);
        output.write(sector);
    }
    return output.finish();
}
