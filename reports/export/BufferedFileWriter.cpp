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
    if (buffer.size() + size > bufferLimit)
        flushBuffer();
    if (size > bufferLimit) {
        buffer = QByteArray::fromRawData(data, size);
        flushBuffer();
        return;
    }
    buffer.append(data, size);
}

void BufferedFileWriter::flushBuffer() {
    if (!error.isEmpty() || buffer.isEmpty()) {
        buffer.clear();
        return;
    }
    const char *data = buffer.constData();
    qint64 left = buffer.size();
    while (left > 0) {
        const qint64 written = device->write(data, left);
        if (written <= 0) {
            const QString reason = device->errorString();
            error = QStringLiteral("Writing failed: %1")
                        .arg(reason.isEmpty() ? QStringLiteral("unknown error") : reason);
            break;
        }
        data += written;
        left -= written;
    }
    buffer.clear();
}

WriteResult BufferedFileWriter::finish() {
    flushBuffer();
    return error.isEmpty() ? WriteResult::success() : WriteResult::failure(error);
}
