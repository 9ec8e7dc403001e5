#pragma once

#include "WriteResult.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>

class BufferedFileWriter;

// A zip archive written front to back to a file, entry after entry, each entry's sizes and CRC
// known before its data (so no data descriptors follow them), then the central directory.
// Entries and the archive stay below 4 GB (no zip64).
class ZipWriter {
public:
    struct Deflated {
        quint32 crc = 0;
        quint64 size = 0;
        quint64 compressedSize = 0;
    };
    // Writes exactly the compressed size told, or fails.
    using DataWriter = std::function<WriteResult(BufferedFileWriter &output)>;

    explicit ZipWriter(BufferedFileWriter &output);

    void addStored(const QString &name, const QByteArray &bytes);
    void addDeflated(const QString &name, const QByteArray &bytes);
    // An entry whose deflated data writeData gives.
    void addDeflated(const QString &name, const Deflated &entry, const DataWriter &writeData);
    // The central directory; the first failure of the whole archive.
    WriteResult finish();

private:
    struct Entry {
        QByteArray name;
        quint16 method;
        quint32 crc;
        quint32 compressedSize;
        quint32 size;
        quint32 offset;
    };

    void add(const QString &name, quint16 method, const Deflated &sizes, const DataWriter &writeData);
    void write(const QByteArray &bytes);

    BufferedFileWriter &output_;
    QVector<Entry> entries_;
    quint64 written_ = 0;
    quint16 time_;
    quint16 date_;
    QString error_;
};
