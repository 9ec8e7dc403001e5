#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>

// The KX device's replies, decoded by pure functions over a byte span and its length. Nothing
// here reads past the length it is given. Numbers inside records are little-endian.
namespace DeviceReplies {

constexpr qsizetype identificationMinimum = 17;
constexpr qsizetype objectRecordSize = 25;
constexpr qsizetype objectNameSize = 20;
constexpr qsizetype resultRecordSize = 9;
constexpr char listEnd = '*';

struct Identification {
    QByteArray serialNumber; // 8 bytes, begins with "KX"
    QByteArray firmware;     // 4 bytes
    int kind = 0;            // device kind code
};

struct ObjectRecord {
    char indexByte = 0;    // sent back unchanged in the results command
    int indexOnDevice = 0; // the same byte, unsigned
    QString name;
};

struct ResultRecord {
    int dane3 = 0;
    QDateTime when; // the device's wall-clock reading, carried as UTC so no DST rule moves it
    float value = 0;
};

// Reply to "I": at least 17 bytes starting with "PP KX"; otherwise no device.
std::optional<Identification> parseIdentification(const char *data, qsizetype length);
// Kind code from the kind character: value − 44, then 7→3, 8→7, 9→5 (once).
int kindCodeFromByte(unsigned char kindCharacter);

// Reply to "L" is usable when it is not empty and its last byte is "*".
bool objectListComplete(const char *data, qsizetype length);
// The name runs to the first zero byte of its 20 bytes and is decoded as Windows-1250.
std::optional<ObjectRecord> decodeObjectRecord(const char *data, qsizetype length);

// Bits 0-4 day, 5-8 month, 9-15 year − 1999; only real calendar dates.
std::optional<QDate> decodePackedDate(uint16_t word);
// Bits 0-4 seconds / 2, 5-10 minute, 11-15 hour; hour < 24, minute < 60, second < 60.
std::optional<QTime> decodePackedTime(uint16_t word);
std::optional<ResultRecord> decodeResultRecord(const char *data, qsizetype length);

} // namespace DeviceReplies
