/*
 * Collects small writes in one buffer of up to 256 KiB and passes larger data straight to the
 * device. The constructor runs check() and keeps its error, so with a missing or read-only device
 * every write is skipped and finish() returns that error. After the first failed device write,
 * error stays set and all later writes and flushes are skipped, which is why finish() alone
 * reports the run.
 */
#include "BufferedFileWriter.h"

#include <QIODevice>

namespace {
constexpr qint64 bufferLimit = 256 * 1024;
}

BufferedFileWriter::BufferedFileWriter(QIODevice *device)
    : device(device) {
    error = check().error;
}

WriteResult BufferedFileWriter::check() const {
    if (!device || !device->isOpen() || !device->isWritable())
        return WriteResult::failure(QStringLiteral("The output is not open for writing."));
    return WriteResult::success();
}

void BufferedFileWriter::write(const char *data, qint64 size) {
    if (!error.isEmpty())
        return;
    // The buffer is flushed before anything larger goes through, so bytes reach the device in call
    // order. Example: 200 KiB buffered plus a 100 KiB write is over the limit, so the 200 KiB is
    // written and the 100 KiB starts a new buffer.
    if (buffer.size() + size > bufferLimit)
        flushBuffer();
    if (size > bufferLimit) {
        writeThrough(data, size);
        return;
    }
    // The buffer keeps its room between flushes: it is filled a few bytes at a time.
    if (buffer.capacity() < bufferLimit)
        buffer.reserve(bufferLimit);
    buffer.append(data, size);
}

void BufferedFileWriter::flushBuffer() {
    writeThrough(buffer.constData(), buffer.size());
    buffer.resize(0);
}

void BufferedFileWriter::writeThrough(const char *data, qint64 size) {
    qint64 left = size;
    // A device may take only part of the data per call; the loop keeps writing from where the last
    // call stopped.
    while (left > 0 && error.isEmpty()) {
        const qint64 written = device->write(data, left);
        // A zero or negative count ends the loop for good, so a device that stops taking bytes
        // cannot spin here.
        if (written <= 0) {
            reason = device->errorString();
            error = QStringLiteral("Writing failed: %1")
                        .arg(reason.isEmpty() ? QStringLiteral("unknown error") : reason);
            break;
        }
        data += written;
        left -= written;
    }
}

WriteResult BufferedFileWriter::finish() {
    flushBuffer();
    return error.isEmpty() ? WriteResult::success() : WriteResult::failure(error);
}
