#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

class BufferedFileWriter;

// Bytes set aside while a file is written whose beginning depends on what comes later (counts,
// positions, styles): appended in order to an unnamed temporary file, then copied to the output
// in ranges. Memory stays at one buffer whatever the amount.
class SpillFile {
public:
    void append(const char *data, qint64 size);
    void append(const QByteArray &bytes) { append(bytes.constData(), bytes.size()); }
    qint64 size() const { return flushed_ + buffer_.size(); }

    // Copies the bytes [from, from + length) to output; false when the temporary file failed,
    // with error() saying why.
    bool copyTo(BufferedFileWriter &output, qint64 from, qint64 length);
    bool failed() const { return !error_.isEmpty(); }
    QString error() const { return error_; }

private:
    void flush();
    void fail(const QString &what);

    QTemporaryFile file_;
    QByteArray buffer_;
    qint64 flushed_ = 0;
    QString error_;
};
