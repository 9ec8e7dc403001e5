#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

// BIFF8 records appended to a byte array: little-endian fields, and records whose length is
// filled in when they are finished.
class BiffBytes {
public:
    // The most data one record holds; longer data goes on in CONTINUE records.
    static constexpr int maxRecordData = 8224;
    static constexpr quint16 recContinue = 0x003C;

    explicit BiffBytes(QByteArray &out)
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

    // Characters as one byte each (when every one fits) or as UTF-16.
    void chars(const QString &text, int from, int count, bool oneByte) {
        for (int i = from; i < from + count; ++i) {
            if (oneByte)
                u8(quint8(text.at(i).unicode()));
            else
                u16(text.at(i).unicode());
        }
    }
    static bool fitsOneByte(const QString &text) {
        for (const QChar c : text) {
            if (c.unicode() > 0xFF)
                return false;
        }
        return true;
    }

    QByteArray &out;
};
