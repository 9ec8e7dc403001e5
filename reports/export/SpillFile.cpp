/*
 * Collects appended bytes in a buffer of up to 1 MiB, writes each full buffer to a temporary file,
 * and copies ranges back in chunks of that size. Only the first failure's message is kept.
 */
#include "SpillFile.h"

#include "BufferedFileWriter.h"

namespace {
constexpr qint64 bufferLimit = 1024 * 1024;
}

void SpillFile::fail(const QString &what) {
    if (error_.isEmpty())
        error_ = QStringLiteral("The temporary file failed: %1").arg(what);
}

void SpillFile::append(const char *data, qint64 size) {
    // A piece that would overflow the buffer flushes it first; a piece larger than the limit is
    // still taken whole.
    if (buffer_.size() + size > bufferLimit)
        flush();
    if (buffer_.capacity() < bufferLimit)
        buffer_.reserve(bufferLimit);
    buffer_.append(data, size);
}

void SpillFile::flush() {
    if (buffer_.isEmpty() || failed()) {
        buffer_.resize(0);
        return;
    }
    // Never asked for its name, the file stays unnamed on Linux and leaves nothing behind.
    if (!file_.isOpen() && !file_.open())
        fail(file_.errorString());
    else if (!file_.seek(flushed_) || file_.write(buffer_) != buffer_.size())
        fail(file_.errorString());
    // flushed_ advances by the buffer's length and gives the file offset of the next flush.
    flushed_ += buffer_.size();
    buffer_.resize(0); // keeps its room
}

bool SpillFile::copyTo(BufferedFileWriter &output, qint64 from, qint64 length) {
    // Flushing first lets a range include bytes still held in memory.
    flush();
    if (failed())
        return false;
    if (length <= 0)
        return true;
    if (!file_.seek(from)) {
        fail(file_.errorString());
        return false;
    }
    QByteArray chunk(int(qMin(length, bufferLimit)), Qt::Uninitialized);
    while (length > 0) {
        const qint64 got = file_.read(chunk.data(), qMin<qint64>(length, chunk.size()));
        // A read of zero before the range is covered means the file is shorter than the range.
        if (got <= 0) {
            fail(got < 0 ? file_.errorString() : QStringLiteral("it ended early"));
            return false;
        }
        output.write(chunk.constData(), got);
        length -= got;
    }
    return true;
}
