#include "OdsWriter.h"

#include "DeviceOutput.h"
#include "ExportGrid.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <vector>
#include <zip.h>

#include <cmath>

namespace {

const char *const namespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
    " office:version=\"1.2\"";

const char *const mimeType = "application/vnd.oasis.opendocument.spreadsheet";

QByteArray points(double value)
{
    return QByteArray::number(value, 'f', 2) + "pt";
}

// Escapes text for an attribute or element; characters XML cannot carry are dropped.
void appendEscaped(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '"': out.append("&quot;"); break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n')
                out.append(c);
        }
    }
}

// A cell's text as paragraphs: one per line, runs of blanks and tabs kept as ODF elements.
void appendParagraphs(QByteArray &out, const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        out.append("<text:p>");
        int i = 0;
        while (i < line.size()) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('\t')) {
                out.append("<text:tab/>");
                ++i;
            } else if (c == QLatin1Char(' ')) {
                int run = 0;
                while (i + run < line.size() && line.at(i + run) == QLatin1Char(' '))
                    ++run;
                // One blank between words stays literal; leading, trailing and repeated blanks would be
                // collapsed by readers, so they are written as <text:s/>.
                const int literal = (i > 0 && i + run < line.size()) ? 1 : 0;
                if (literal)
                    out.append(' ');
                if (run - literal == 1)
                    out.append("<text:s/>");
                else if (run - literal > 1)
                    out.append("<text:s text:c=\"" + QByteArray::number(run - literal) + "\"/>");
                i += run;
            } else {
                int end = i;
                while (end < line.size() && line.at(end) != QLatin1Char(' ') && line.at(end) != QLatin1Char('\t'))
                    ++end;
                appendEscaped(out, line.mid(i, end - i));
                i = end;
            }
        }
        out.append("</text:p>");
    }
}

struct Picture {
    QString path;
    QByteArray png;
};

class ContentBuilder {
public:
    explicit ContentBuilder(const ExportGrid &grid) : grid(grid) {}

    QByteArray build()
    {
        QByteArray out;
        out.reserve(qsizetype(grid.rowCount()) * grid.columnCount() * 90 + 4096);
        out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content");
        out.append(namespaces);
        out.append("><office:automatic-styles>");
        for (int column = 0; column < grid.columnCount(); ++column) {
            out.append("<style:style style:name=\"co" + QByteArray::number(column + 1)
                       + "\" style:family=\"table-column\"><style:table-column-properties");
            if (grid.columnWidth(column) > 0)
                out.append(" style:column-width=\"" + points(grid.columnWidth(column)) + "\"");
            out.append(" fo:break-before=\"auto\"/></style:style>");
        }
        out.append("<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
                   "<style:text-properties fo:font-weight=\"bold\" style:font-weight-asian=\"bold\""
                   " style:font-weight-complex=\"bold\"/></style:style>");
        out.append("<style:style style:name=\"ta1\" style:family=\"table\"><style:table-properties"
                   " table:display=\"true\"/></style:style>");
        out.append("</office:automatic-styles><office:body><office:spreadsheet>"
                   "<table:table table:name=\"Sheet1\" table:style-name=\"ta1\">");
        for (int column = 0; column < grid.columnCount(); ++column)
            out.append("<table:table-column table:style-name=\"co" + QByteArray::number(column + 1) + "\"/>");
        if (grid.columnCount() == 0)
            out.append("<table:table-column/>");
        for (int row = 0; row < grid.rowCount(); ++row) {
            out.append("<table:table-row>");
            for (int column = 0; column < grid.columnCount(); ++column)
                appendCell(out, grid.cell(row, column));
            out.append("</table:table-row>");
        }
        if (grid.rowCount() == 0)
            out.append("<table:table-row><table:table-cell/></table:table-row>");
        out.append("</table:table></office:spreadsheet></office:body></office:document-content>");
        return out;
    }

    std::vector<Picture> pictures;

private:
    void appendCell(QByteArray &out, const ExportCell &cell)
    {
        const char *style = cell.bold ? " table:style-name=\"ce1\"" : "";
        switch (cell.kind) {
        case ExportCell::Kind::Empty:
            out.append("<table:table-cell/>");
            return;
        case ExportCell::Kind::Text:
            if (cell.text.isEmpty()) {
                out.append("<table:table-cell/>");
                return;
            }
            out.append("<table:table-cell");
            out.append(style);
            out.append(" office:value-type=\"string\">");
            appendParagraphs(out, cell.text);
            out.append("</table:table-cell>");
            return;
        case ExportCell::Kind::Number:
            out.append("<table:table-cell");
            out.append(style);
            if (std::isfinite(cell.number)) {
                out.append(" office:value-type=\"float\" office:value=\"");
                out.append(QByteArray::number(cell.number, 'g', QLocale::FloatingPointShortest));
                out.append("\">");
            } else {
                out.append(" office:value-type=\"string\">");
            }
            appendParagraphs(out, cell.text);
            out.append("</table:table-cell>");
            return;
        case ExportCell::Kind::Picture:
            appendPicture(out, cell);
            return;
        }
    }

    void appendPicture(QByteArray &out, const ExportCell &cell)
    {
        const QString path = picturePath(cell.picture);
        if (path.isEmpty()) {
            out.append("<table:table-cell/>");
            return;
        }
        const QSizeF size = cell.pictureSizeInPoints();
        ++frames;
        out.append("<table:table-cell><draw:frame draw:z-index=\"" + QByteArray::number(frames - 1)
                   + "\" draw:name=\"Picture " + QByteArray::number(frames) + "\" svg:width=\""
                   + points(size.width()) + "\" svg:height=\"" + points(size.height())
                   + "\" svg:x=\"0pt\" svg:y=\"0pt\"><draw:image xlink:href=\"");
        out.append(path.toUtf8());
        out.append("\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>"
                   "</draw:frame></table:table-cell>");
    }

    // The same image (shared data) is stored once however many cells show it.
    QString picturePath(const QImage &image)
    {
        if (image.isNull())
            return QString();
        const auto known = pathByImage.constFind(image.cacheKey());
        if (known != pathByImage.constEnd())
            return known.value();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return QString();
        const QString path = QStringLiteral("Pictures/picture%1.png").arg(pictures.size() + 1);
        pictures.push_back({path, png});
        pathByImage.insert(image.cacheKey(), path);
        return path;
    }

    const ExportGrid &grid;
    QHash<qint64, QString> pathByImage;
    int frames = 0;
};

QByteArray stylesXml()
{
    QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles");
    out.append(namespaces);
    out.append("><office:styles><style:default-style style:family=\"table-cell\">"
               "<style:text-properties fo:language=\"en\" fo:country=\"none\"/></style:default-style>"
               "<style:style style:name=\"Default\" style:family=\"table-cell\"/>"
               "</office:styles></office:document-styles>");
    return out;
}

QByteArray metaXml(const QString &creator)
{
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
    QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-meta");
    out.append(namespaces);
    out.append("><office:meta><meta:generator>");
    appendEscaped(out, creator);
    out.append("</meta:generator><meta:initial-creator>");
    appendEscaped(out, creator);
    out.append("</meta:initial-creator><dc:creator>");
    appendEscaped(out, creator);
    out.append("</dc:creator><meta:creation-date>" + now + "</meta:creation-date><dc:date>" + now
               + "</dc:date><dc:language>en</dc:language></office:meta></office:document-meta>");
    return out;
}

QByteArray manifestXml(const std::vector<Picture> &pictures)
{
    QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
                   " manifest:version=\"1.2\">"
                   "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"");
    out.append(mimeType);
    out.append("\"/>"
               "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
               "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
               "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>");
    for (const Picture &picture : pictures) {
        out.append("<manifest:file-entry manifest:full-path=\"" + picture.path.toUtf8()
                   + "\" manifest:media-type=\"image/png\"/>");
    }
    out.append("</manifest:manifest>");
    return out;
}

// Builds the zip in memory through libzip and hands its bytes out.
class ZipArchive {
public:
    ZipArchive()
    {
        zip_error_init(&error);
        target = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (target) {
            archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
            if (archive)
                zip_source_keep(target);
        }
    }
    ~ZipArchive()
    {
        if (archive)
            zip_discard(archive);
        if (target)
            zip_source_free(target);
        zip_error_fini(&error);
    }
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool isOpen() const { return archive != nullptr; }

    // The bytes must stay alive until finish().
    bool add(const char *name, const QByteArray &bytes, bool compress)
    {
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source)
            return false;
        const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        return zip_set_file_compression(archive, zip_uint64_t(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0;
    }

    bool finish(QByteArray &bytes)
    {
        const int closed = zip_close(archive);
        if (closed != 0)
            return false;
        archive = nullptr;
        if (zip_source_open(target) != 0)
            return false;
        char chunk[65536];
        zip_int64_t got = 0;
        while ((got = zip_source_read(target, chunk, sizeof chunk)) > 0)
            bytes.append(chunk, got);
        zip_source_close(target);
        return got == 0;
    }

    QString errorText() const
    {
        if (archive)
            return QString::fromUtf8(zip_strerror(archive));
        if (target)
            return QString::fromUtf8(zip_error_strerror(zip_source_error(target)));
        return QString::fromUtf8(zip_error_strerror(const_cast<zip_error_t *>(&error)));
    }

private:
    zip_error_t error;
    zip_source_t *target = nullptr;
    zip_t *archive = nullptr;
};

} // namespace

WriteResult OdsWriter::write(const ExportGrid &grid, QIODevice *device, const QString &creator)
{
    DeviceOutput output(device);
    if (const WriteResult ready = output.check(); !ready)
        return ready;

    ContentBuilder builder(grid);
    const QByteArray mime(mimeType);
    const QByteArray content = builder.build();
    const QByteArray styles = stylesXml();
    const QByteArray meta = metaXml(creator);
    const QByteArray manifest = manifestXml(builder.pictures);

    ZipArchive zip;
    // The mimetype entry comes first and uncompressed so that the type can be read at a fixed offset.
    bool added = zip.isOpen() && zip.add("mimetype", mime, false) && zip.add("content.xml", content, true)
                 && zip.add("styles.xml", styles, true) && zip.add("meta.xml", meta, true);
    for (const Picture &picture : builder.pictures) {
        if (!added)
            break;
        added = zip.add(picture.path.toUtf8().constData(), picture.png, false);
    }
    added = added && zip.add("META-INF/manifest.xml", manifest, true);

    QByteArray archive;
    if (!added || !zip.finish(archive))
        return WriteResult::failure(QStringLiteral("Building the spreadsheet failed: %1").arg(zip.errorText()));
    output.write(archive);
    return output.finish();
}
