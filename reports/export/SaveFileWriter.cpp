/*
 * Runs a writer against a QSaveFile and turns each failure, at open, in the writer or at commit,
 * into a message naming the file.
 */
#include "SaveFileWriter.h"

#include <QDir>
#include <QSaveFile>

namespace {
QString failure(const QString &fileName, const QString &reason) {
    return QStringLiteral("Cannot write the file \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
}
} // namespace

WriteResult SaveFileWriter::writeFile(const QString &fileName, const Writer &writer) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return WriteResult::failure(failure(fileName, file.errorString()));

    const WriteResult written = writer(&file);
    if (!written) {
        // Cancelling keeps partial content from replacing the target.
        file.cancelWriting();
        return WriteResult::failure(failure(fileName, written.error));
    }
    if (!file.commit())
        return WriteResult::failure(failure(fileName, file.errorString()));
    return WriteResult::success();
}
