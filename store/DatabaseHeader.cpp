/*
 * Decodes a database header page from raw bytes. parse accepts only a header page of the supported
 * structure version with a plausible page size and a known backup state. read feeds parse the
 * first minimumSize bytes of a file. clearBackupLock reuses parse before rewriting the flags word
 * in place.
 */
#include "DatabaseHeader.h"

#include <QFile>
#include <QtEndian>

namespace {

// Layout of the header page (little-endian): page type at 0, page size at 16, on-disk
// structure version at 18 (high bit set for this engine's own format), flags at 42.
constexpr int typeOffset = 0;
constexpr int pageSizeOffset = 16;
constexpr int odsOffset = 18;
constexpr int flagsOffset = 42;
constexpr quint8 headerPageType = 1;
constexpr quint16 odsFirebirdFlag = 0x8000;
constexpr int supportedOds = 12;
constexpr quint16 backupMask = 0x0C00;
constexpr quint16 backupLocked = 0x0400;
constexpr quint16 backupMerging = 0x0800;

// Reads the two bytes at the offset as a little-endian quint16, whatever the machine's byte order.
quint16 word(const char *data, int offset) {
    return qFromLittleEndian<quint16>(data + offset);
}

} // namespace

std::optional<DatabaseHeader> DatabaseHeader::parse(const char *data, qsizetype size) {
    // Fewer than minimumSize (44) bytes cannot reach the flags word at 42–43, so they are rejected
    // before any field is read.
    if (size < minimumSize || quint8(data[typeOffset]) != headerPageType)
        return std::nullopt;
    const quint16 ods = word(data, odsOffset);
    DatabaseHeader header;
    header.pageSize = word(data, pageSizeOffset);
    // The high flag bit is stripped: a stored 0x800C gives odsMajor 12, the only version accepted.
    header.odsMajor = ods & ~odsFirebirdFlag;
    if (!(ods & odsFirebirdFlag) || header.odsMajor != supportedOds)
        return std::nullopt;
    // The page size must be a power of two from 1024 to 32768. 8192 & 8191 is 0 and passes, while
    // 6000 & 5999 is non-zero and fails.
    if (header.pageSize < 1024 || header.pageSize > 32768 || (header.pageSize & (header.pageSize - 1)))
        return std::nullopt;
    // Two flag bits hold the state. Both set (0x0C00) matches no case and rejects the page.
    switch (word(data, flagsOffset) & backupMask) {
    case 0:
        header.backupState = BackupState::Normal;
        break;
    case backupLocked:
        header.backupState = BackupState::Locked;
        break;
    case backupMerging:
        header.backupState = BackupState::Merging;
        break;
    default:
        return std::nullopt;
    }
    return header;
}

std::optional<DatabaseHeader> DatabaseHeader::read(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A short or empty file yields fewer bytes and so no header.
    const QByteArray start = f.read(minimumSize);
    return parse(start.constData(), start.size());
}

bool DatabaseHeader::clearBackupLock(char *data, qsizetype size) {
    const auto header = parse(data, size);
    if (!header || header->backupState != BackupState::Locked)
        return false;
    // Clears both backup bits, keeps the other flag bits, and writes the word little-endian back
    // into the caller's buffer.
    qToLittleEndian<quint16>(word(data, flagsOffset) & ~backupMask, data + flagsOffset);
    return true;
}
