/*
 * Writes each prepared page as its own JPEG through QSaveFile, so a page that fails leaves any
 * earlier file of that name as it was. Pages already written stay when a later one fails, and the
 * first failure throws KxError naming the file. A report with no pages writes nothing.
 */
#include "JpegReportWriter.h"

#include "KxError.h"
#include "PageRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace JpegReportWriter {

void writeFile(const PreparedReport &report, const QString &fileName, double dpi, int quality) {
    const QFileInfo info(fileName);
    for (int page = 0; page < report.pageCount(); ++page) {
        // Page 0 keeps the given name. Later pages get "_number" before the suffix: report.jpg,
        // report_2.jpg, report_3.jpg; "a.b.jpg" gives "a.b_2.jpg".
        const QString name = page == 0 ? fileName
                                       : info.dir().filePath(QStringLiteral("%1_%2.%3")
                                                                 .arg(info.completeBaseName())
                                                                 .arg(page + 1)
                                                                 .arg(info.suffix()));
        QSaveFile file(name);
        QString error;
        if (!file.open(QIODevice::WriteOnly)) {
            error = file.errorString();
        } else {
            QImageWriter writer(&file, "jpg");
            writer.setQuality(quality);
            if (!writer.write(PageRenderer::toImage(report, page, dpi))) {
                error = writer.errorString();
                // Drops the temporary, so a half-written picture never replaces the target.
                file.cancelWriting();
            } else if (!file.commit()) {
                error = file.errorString();
            }
        }
        if (!error.isEmpty())
            throw KxError(QStringLiteral("Cannot write the picture \"%1\": %2").arg(name, error));
    }
}

} // namespace JpegReportWriter
