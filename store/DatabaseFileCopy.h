#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <functional>

// Copies a database file to a new file, computing the copy's checksum on the way, and flushes
// the copy to the disk before returning. A failed copy leaves nothing behind: the partial
// target is removed. Failures throw RestorePointError (DiskFull when the disk or quota ran out).
class DatabaseFileCopy {
public:
    struct Result {
        qint64 size = 0;
        QByteArray checksum; // hex
    };

    // Called once with the first block read (it holds the header page) before it is written
    // and checksummed; it may change the bytes in place, or throw to refuse the source.
    using FirstBlock = std::function<void(char *data, qsizetype size)>;

    // BLAKE2b with a 256-bit digest: a strong checksum at a fraction of SHA-256's cost.
    static constexpr QCryptographicHash::Algorithm checksumAlgorithm = QCryptographicHash::Blake2b_256;
    static QByteArray checksumName() { return QByteArrayLiteral("blake2b-256"); }

    // The target must not exist yet.
    static Result copy(const QString &source, const QString &target, const FirstBlock &firstBlock = {});

    // Flushes a folder's entries (after a rename in it) to the disk.
    static void syncFolder(const QString &folder);
};
