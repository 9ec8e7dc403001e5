/*
 * Decodes the KX device's replies from raw bytes into identification, object and result records,
 * with no state and no I/O. Every decoder checks for a null pointer and a minimum length before
 * reading, and returns nothing instead of a partial record. The importer calls them on replies it
 * has already received: identification first, then the object list with its end-marker check, then
 * each object's result records.
 */
#include "DeviceReplies.h"

#include "WindowsCodePage.h"

#include <cstring>

namespace DeviceReplies {

namespace {

uint8_t byteAt(const char *data, qsizetype index) {
    return static_cast<uint8_t>(data[index]);
}

uint16_t wordAt(const char *data, qsizetype index) {
    return uint16_t(byteAt(data, index) | (byteAt(data, index + 1) << 8));
}

} // namespace

// Bytes 3 to 10 form the serial number, so it starts with the "KX" already matched; byte 11 is
// skipped, firmware is bytes 12 to 15, and the kind byte at 16 is why 17 bytes are required.
std::optional<Identification> parseIdentification(const char *data, qsizetype length) {
    if (!data || length < identificationMinimum || std::memcmp(data, "PP KX", 5) != 0)
        return std::nullopt;
    Identification identification;
    identification.serialNumber = QByteArray(data + 3, 8);
    identification.firmware = QByteArray(data + 12, 4);
    identification.kind = kindCodeFromByte(byteAt(data, 16));
    return identification;
}

// The remapping is not chained: character 52 gives 8, which becomes 7 and stays 7. Character 51
// gives 7, which becomes 3.
int kindCodeFromByte(unsigned char kindCharacter) {
    const int value = int(kindCharacter) - 44;
    if (value == 7)
        return 3;
    if (value == 8)
        return 7;
    if (value == 9)
        return 5;
    return value;
}

bool objectListComplete(const char *data, qsizetype length) {
    // The length test comes first, so an empty reply never reads data[-1].
    return data && length > 0 && data[length - 1] == listEnd;
}

std::optional<ObjectRecord> decodeObjectRecord(const char *data, qsizetype length) {
    if (!data || length < objectRecordSize)
        return std::nullopt;
    ObjectRecord record;
    record.indexByte = data[0];
    record.indexOnDevice = byteAt(data, 0);
    const char *name = data + 1;
    // If the 20 name bytes hold no zero, all 20 are taken. Bytes 21 to 24 of the record are not
    // read here.
    const void *zero = std::memchr(name, 0, objectNameSize);
    const qsizetype nameLength = zero ? static_cast<const char *>(zero) - name : objectNameSize;
    record.name = WindowsCodePage::get(WindowsCodePage::Id::Windows1250).decode(name, nameLength);
    return record;
}

std::optional<QDate> decodePackedDate(uint16_t word) {
    // Example: word 12911 gives year 25 + 1999 = 2024, month 3, day 15. Month 0, months 13 to 15
    // and day 0 fail isValid. Years run from 1999 to 2126.
    const int year = (word >> 9) + 1999;
    const int month = (word >> 5) & 15;
    const int day = word & 31;
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

std::optional<QTime> decodePackedTime(uint16_t word) {
    const int hour = word >> 11;
    const int minute = (word >> 5) & 63;
    // Seconds are stored halved, so field 15 is 30 s. Fields 30 and 31 would give 60 and 62 and
    // are rejected below. Example: 28079 gives 13:45:30.
    const int second = 2 * (word & 31);
    if (hour >= 24 || minute >= 60 || second >= 60)
        return std::nullopt;
    return QTime(hour, minute, second);
}

std::optional<ResultRecord> decodeResultRecord(const char *data, qsizetype length) {
    if (!data || length < resultRecordSize)
        return std::nullopt;
    const std::optional<QDate> date = decodePackedDate(wordAt(data, 3));
    const std::optional<QTime> time = decodePackedTime(wordAt(data, 5));
    if (!date || !time)
        return std::nullopt;
    ResultRecord record;
    // Three little-endian bytes, so values run from 0 to 16777215. Example: bytes 1, 2, 0 give
    // 513.
    record.dane3 = byteAt(data, 0) | (byteAt(data, 1) << 8) | (byteAt(data, 2) << 16);
    record.when = QDateTime(*date, *time, Qt::UTC);
    // The word is read as signed, so bytes 0xFE 0xFF give -2.0.
    record.value = float(int16_t(wordAt(data, 7)));
    return record;
}

} // namespace DeviceReplies
