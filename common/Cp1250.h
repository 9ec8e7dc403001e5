#pragma once

#include <QByteArray>
#include <QString>

// The Windows-1250 single-byte code page (Central European), used for the text export and for
// names read from the device. Bytes the code page leaves undefined map to the control character
// of the same value, as Windows does, so they survive a round trip.
class Cp1250 {
public:
    static QString decode(const QByteArray &bytes);
    static QString decode(const char *data, qsizetype size);
    // Characters the code page cannot hold become '?' (one per character, surrogate pairs included).
    static QByteArray encode(const QString &text);
    static void encodeAppend(const QString &text, QByteArray &out);
    static char encodeChar(char32_t character);
};
