/*
 * Copies a file block by block through POSIX descriptors, hashing each block and writing it to a
 * target created exclusively, then flushes and closes the target before returning its size and hex
 * checksum. Descriptor closes whatever copy() opened on every exit path. fail() turns an errno
 * into a RestorePointError of kind DiskFull or Failed. The optional first-block callback runs
 * before the first block is hashed and written, so the checksum covers the bytes as changed. When
 * any exception occurs after the target exists, the target is closed and unlinked before the error
 * is rethrown.
 */
#include "DatabaseFileCopy.h"

#include "RestorePointError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QObject>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Each read and write uses 1 MiB (1 << 20 = 1048576 bytes).
constexpr qsizetype blockSize = 1 << 20;

// Opens a file descriptor and closes it however the copy ends.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }
    // Closes now and reports the error a delayed write may only show here.
    int release() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Lack of space, an exceeded quota and a file too large for the file system are all reported to
// the user as a full disk.
bool isDiskFull(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

[[noreturn]] void fail(int error, const QString &what, const QString &file) {
    const QString detail = QString::fromLocal8Bit(std::strerror(error));
    if (isDiskFull(error))
        throw RestorePointError(
            RestorePointError::Kind::DiskFull,
            QObject::tr("There is not enough free space on the disk to write \"%1\" (%2).")
                .arg(file, detail));
    throw RestorePointError(RestorePointError::Kind::Failed,
                            QObject::tr("%1 \"%2\": %3").arg(what, file, detail));
}

QByteArray encoded(const QString &file) {
    return QFile::encodeName(file);
}

// write may store fewer bytes than asked. The loop advances by what was written until nothing is
// left, and retries when a signal interrupts the call.
void writeAll(int fd, const char *data, qsizetype size, const QString &target) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, QObject::tr("Could not write"), target);
        }
        data += written;
        size -= written;
    }
}

} // namespace

DatabaseFileCopy::Result DatabaseFileCopy::copy(const QString &source, const QString &target,
                                                const FirstBlock &firstBlock) {
    // O_CLOEXEC keeps both descriptors out of any child process started while the copy runs.
    Descriptor in(::open(encoded(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        fail(errno, QObject::tr("Could not read"), source);
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    // O_EXCL makes creation fail when the target already exists, so an existing file is never
    // overwritten. Because this happens before the try block, such a failure also leaves that file
    // in place. Mode 0600 limits the copy to its owner.
    Descriptor out(::open(encoded(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0)
        fail(errno, QObject::tr("Could not create"), target);

    try {
        QCryptographicHash hash(checksumAlgorithm);
        QByteArray buffer(blockSize, Qt::Uninitialized);
        Result result;
        bool first = true;
        for (;;) {
            const ssize_t got = ::read(in.get(), buffer.data(), size_t(buffer.size()));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                fail(errno, QObject::tr("Could not read"), source);
            }
            if (got == 0)
                break;
            // Only the first non-empty read goes to the callback. The read can be shorter than
            // blockSize, so the callback gets the actual byte count.
            if (first && firstBlock)
                firstBlock(buffer.data(), got);
            first = false;
            hash.addData(QByteArrayView(buffer.constData(), got));
            writeAll(out.get(), buffer.constData(), got, target);
            result.size += got;
        }
        // The data is flushed before the descriptor is closed, so it is on the disk when the
        // caller relies on the copy. A write error the system held back can surface here or at
        // close.
        if (::fsync(out.get()) != 0)
            fail(errno, QObject::tr("Could not write"), target);
        if (out.release() != 0)
            fail(errno, QObject::tr("Could not write"), target);
        result.checksum = hash.result().toHex();
        return result;
    } catch (...) {
        // Any failure, including a throw from the callback or from writeAll, removes the partial
        // target so that no incomplete copy remains.
        out.release();
        ::unlink(encoded(target).constData());
        throw;
    }
}

// Errors while opening or flushing the folder are silently ignored.
void DatabaseFileCopy::syncFolder(const QString &folder) {
    Descriptor dir(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}
