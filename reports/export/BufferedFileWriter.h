#pragma once

#include "WriteResult.h"

#include <QByteArray>

class QIODevice;

// Buffered writing of bytes to an open file (any QIODevice); the first failure is kept and later
// writes are skipped, so a format writer can emit freely and ask once at the end.
class BufferedFileWriter {
public:
    explicit BufferedFileWriter(QIODevice *device);

    // Fails at once when the device is missing or not open for writing.
    WriteResult check() const;

    void write(const char *data, qint64 size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    // Writes what is buffered and reports the first failure of the whole run.
    WriteResult finish();
    bool failed() const { return !error.isEmpty(); }
    // The device's own words for the write that failed ("No space left on device"), if any.
    QString deviceReason() const { return reason; }

private:
    void flushBuffer();
    void writeThrough(const char *data, qint64 size);

    QIODevice *device;
    QByteArray buffer;
    QString error;
    QString reason;
};
