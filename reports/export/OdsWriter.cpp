/*
 * Writes an ODS package as a ZIP. The rows stream through OdsContent into a deflated temporary
 * body, and the content head is deflated afterwards. Head and body join into one content.xml entry
 * whose CRC and sizes are combined from both deflaters. The mimetype, styles, meta, picture and
 * manifest entries follow, and the buffered output is finished last.
 */
#include "OdsWriter.h"

#include "BufferedFileWriter.h"
#include "Deflater.h"
#include "OdsContent.h"
#include "OdsNamespaces.h"
#include "SpillFile.h"
#include "ZipWriter.h"

#include <QDateTime>
#include <zlib.h>

namespace {

// The same type is written as the stored mimetype entry and as the manifest's media type for the
// root.
const char *const mimeType = "application/vnd.oasis.opendocument.spreadsheet";

// Escapes &, <, > and " for use inside elements and attributes.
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
    // One UTC timestamp serves as both creation date and last date.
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

// Lists the root with the package type, the three XML files and one image/png entry per stored
// picture.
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

WriteResult OdsWriter::write(const ExportGrid &columns, const ExportRowSource &rows, QIODevice *device,
                             const QString &creator) {
    // check fails at once when the device cannot be written, before any row is read.
    BufferedFileWriter output(device);
    if (const WriteResult ready = output.check(); !ready)
        return ready;

    // The rows are deflated into a temporary file as they come; the head, which names the row
    // styles the rows need, is deflated once they are all in and ends open, so the two read as
    // one deflate stream.
    OdsContent content(columns);
    SpillFile body;
    Deflater bodyDeflater([&](const char *data, qint64 size) { body.append(data, size); });
    QByteArray xml;
    rows([&](const ExportRow &row) {
        content.appendRow(row, xml);
        // Row XML gathers to at least 64 KiB before each deflate call, which keeps pieces large
        // and memory bounded.
        if (xml.size() >= 64 * 1024) {
            bodyDeflater.add(xml);
            xml.resize(0); // keeps its room
        }
    });
    // The tail joins the body stream after the last row, and the body stream then ends.
    xml.append(content.tail());
    bodyDeflater.add(xml);
    bodyDeflater.finish();
    QByteArray head;
    Deflater headDeflater([&](const char *data, qint64 size) { head.append(data, size); });
    headDeflater.add(content.head());
    headDeflater.finish(false);
    // crc32_combine joins the head CRC with the body CRC, given the body's uncompressed length.
    // The sizes simply add: a 2 KB head and a 500 KB body give 502 KB.
    const ZipWriter::Deflated contentEntry{
        quint32(crc32_combine(headDeflater.crc(), bodyDeflater.crc(), z_off_t(bodyDeflater.size()))),
        headDeflater.size() + bodyDeflater.size(),
        headDeflater.compressedSize() + bodyDeflater.compressedSize()};

    ZipWriter package(output);
    // The mimetype entry comes first and uncompressed so that the type can be read at a fixed offset.
    package.addStored(QStringLiteral("mimetype"), QByteArray(mimeType));
    package.addDeflated(QStringLiteral("content.xml"), contentEntry, [&](BufferedFileWriter &out) {
        // The entry is the open-ended head followed by the body copied back from the temporary
        // file. A failed copy fails the package.
        out.write(head);
        return body.copyTo(out, 0, body.size()) ? WriteResult::success() : WriteResult::failure(body.error());
    });
    package.addDeflated(QStringLiteral("styles.xml"), stylesXml());
    package.addDeflated(QStringLiteral("meta.xml"), metaXml(creator));
    // Pictures are stored without deflate, since PNG data is already compressed.
    for (const OdsContent::Picture &picture : content.pictures())
        package.addStored(picture.path, picture.png);
    package.addDeflated(QStringLiteral("META-INF/manifest.xml"), manifestXml(content.pictures()));
    if (const WriteResult packed = package.finish(); !packed)
        return WriteResult::failure(QStringLiteral("Building the spreadsheet failed: %1").arg(packed.error));
    return output.finish();
}

WriteResult OdsWriter::write(const ExportGrid &grid, QIODevice *device, const QString &creator) {
    return write(grid, grid.rowSource(), device, creator);
}
