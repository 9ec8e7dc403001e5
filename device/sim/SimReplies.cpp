/*
 * Builds the byte replies the simulated device sends: the identification line, a 25-byte object
 * record and a 9-byte result record. packedDate and packedTime squeeze a date and a time into 16
 * bits each, and resultRecord writes these and its other fields low byte first.
 */
#include "SimReplies.h"

#include "WindowsCodePage.h"

namespace SimReplies {

QByteArray identification(const QByteArray &serialDigits, const QByteArray &firmware, char kindCharacter) {
    QByteArray reply("PP KX");
    // Keeps the last six characters and pads shorter input with leading zeros: "12345" gives
    // "012345", and "PP000042" gives "000042".
    reply += serialDigits.right(6).rightJustified(6, '0');
    reply += ' ';
    // Cut or space-padded to exactly four characters: "1.1" gives "1.1 ", and "1.150" gives
    // "1.15".
    reply += firmware.left(4).leftJustified(4, ' ');
    reply += kindCharacter;
    reply += '\r';
    return reply;
}

QByteArray objectRecord(const SimObject &object) {
    // Byte 0 holds the index and bytes 1 to 20 hold the name. The remaining bytes stay zero, so a
    // shorter name ends in zero padding.
    QByteArray record(25, '\0');
    record[0] = char(object.index);
    const QByteArray name =
        WindowsCodePage::get(WindowsCodePage::Id::Windows1250).encode(object.name).left(20);
    record.replace(1, name.size(), name);
    return record;
}

uint16_t packedDate(const QDate &date) {
    // The years since 1999 take the top 7 bits, the month 4 bits and the day 5 bits, so only years
    // 1999 to 2126 fit. For example, 2024-03-15 gives (25<<9)|(3<<5)|15 = 12911.
    return uint16_t(((date.year() - 1999) << 9) | (date.month() << 5) | date.day());
}

uint16_t packedTime(const QTime &time) {
    // Seconds are stored halved, so an odd second drops to the even one below it. For example,
    // 10:30:45 gives (10<<11)|(30<<5)|22 = 21462.
    return uint16_t((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
}

QByteArray resultRecord(const SimResult &result) {
    const uint16_t date = packedDate(result.when.date());
    const uint16_t time = packedTime(result.when.time());
    // The signed value keeps its two's-complement bit pattern, so -1 is sent as 0xFFFF.
    const auto value = uint16_t(result.value);
    const char bytes[9] = {char(result.dane3 & 0xFF),
                           char((result.dane3 >> 8) & 0xFF),
                           char((result.dane3 >> 16) & 0xFF),
                           char(date & 0xFF),
                           char(date >> 8),
                           char(time & 0xFF),
                           char(time >> 8),
                           char(value & 0xFF),
                           char(value >> 8)};
    return QByteArray(bytes, 9);
}

} // namespace SimReplies
