#pragma once

#include <QByteArray>
#include <functional>

struct z_stream_s;

// Raw deflate (as zip entries hold it) of bytes given part by part, handed on as it is made,
// with the CRC-32 and the sizes a zip entry records. A stream that ends open (finish(false)) is
// flushed to a byte boundary without a final block, so another deflate stream can follow it and
// the two read as one.
class Deflater {
public:
    using Output = std::function<void(const char *data, qint64 size)>;

    explicit Deflater(Output output);
    ~Deflater();
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    void add(const char *data, qint64 size);
    void add(const QByteArray &bytes) { add(bytes.constData(), bytes.size()); }
    void finish(bool last = true);

    quint32 crc() const { return crc_; }
    quint64 size() const { return size_; }
    quint64 compressedSize() const { return compressedSize_; }

private:
    void run(int flush);

    Output output_;
    z_stream_s *stream_;
    QByteArray out_;
    quint32 crc_;
    quint64 size_ = 0;
    quint64 compressedSize_ = 0;
};
