#include "OdsWriter.h"

#include "BufferedFileWriter.h"
#include "ExportGrid.h"
#include "OdsContent.h"
#include "OdsNamespaces.h"
#include "ZipPackage.h"

#include <QDateTime>

namespace {

const char *const mimeType = "application/vnd.oasis.opendocument.spreadsheet";

QByteArray escaped(const QString &text) {
    return text.toHtmlEscaped().toUtf8();
}

QByteArray stylesXml() {
    QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles");
    out.append(OdsNamespaces::attributes);
    out.append("><office:styles><style:default-style style:family=\"table-cell\">"
               "<style:text-properties fo:language=\"en\" fo:country=\"none\"/></style:default-style>"
               "<style:style style:name=\"Default\" style:family=\"table-cell\"/>"
               "</office:styles></office:document-styles>");
    return out;
}

QByteArray metaXml(const QString &creator) {
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
    QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-meta");
    out.append(OdsNamespaces::attributes);
    out.append("><office:meta><meta:generator>" + escaped(creator) +
               "</meta:generator><meta:initial-creator>" + escaped(creator) +
               "</meta:initial-creator><dc:creator>" + escaped(creator) +
               "</dc:creator><meta:creation-date>" + now + "</meta:creation-date><dc:date>" + now +
               "</dc:date><dc:language>en</dc:language></office:meta></office:document-meta>");
    return out;
}

QByteArray manifestXml(const std::vector<OdsContent::Picture> &pictures) {
    QByteArray out(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
        " manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"");
    out.append(mimeType);
    out.append("\"/>"
               "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
               "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
               "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>");
    for (const OdsContent::Picture &picture : pictures) {
        out.append("<manifest:file-entry manifest:full-path=\"" + escaped(picture.path) +
                   "\" manifest:media-type=\"image/png\"/>");
    }
    out.append("</manifest:manifest>");
    return out;
}

} // namespace

WriteResult OdsWriter::write(const ExportGrid &grid, QIODevice *device, const QString &creator) {
    BufferedFileWriter output(device);
    if (const WriteResult ready = output.check(); !ready)
        return ready;

    OdsContent content(grid);
    ZipPackage package;
    // The mimetype entry comes first and uncompressed so that the type can be read at a fixed offset.
    package.addBytes(QStringLiteral("mimetype"), QByteArray(mimeType), false);
    package.addStream(
        QStringLiteral("content.xml"), [&] { return content.nextChunk(); }, [&] { content.rewind(); });
    package.addBytes(QStringLiteral("styles.xml"), stylesXml(), true);
    package.addBytes(QStringLiteral("meta.xml"), metaXml(creator), true);
    for (const OdsContent::Picture &picture : content.pictures())
        package.addBytes(picture.path, picture.png, false);
    package.addBytes(QStringLiteral("META-INF/manifest.xml"), manifestXml(content.pictures()), true);

    QByteArray archive;
    if (!package.finish(archive))
        return WriteResult::failure(
            QStringLiteral("Building the spreadsheet failed: %1").arg(package.errorText()));
    output.write(archive);
    return output.finish();
}
