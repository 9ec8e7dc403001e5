/*
 * Builds the content.xml of a one-sheet OpenDocument spreadsheet in pieces. appendRow turns each
 * row into table-row XML and records the row heights and pictures it needs. head then declares the
 * column styles and the row styles those rows named, and tail closes the document. Because head
 * reads rowHeightByStyle, it must be called after the last appendRow, even though its text goes
 * before the rows. Pictures are PNG-encoded once per image cache key and kept in pictureFiles for
 * the package.
 */
#include "OdsContent.h"

#include "OdsNamespaces.h"

#include <QBuffer>
#include <QImage>
#include <QLocale>

#include <cmath>

namespace {

// Lengths are written in points with two decimals, e.g. 12.5 gives "12.50pt". The same text is the
// key for row heights, so heights equal to two decimals share one style.
QByteArray points(double value) {
    return QByteArray::number(value, 'f', 2) + "pt";
}

// Encodes one code point: one byte below 0x80, two below 0x800, three below 0x10000, else four.
// For example, U+00E9 gives 0xC3 0xA9. Callers replace surrogates before passing a value here.
void appendUtf8(QByteArray &out, char32_t code) {
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

// A cell's text as paragraphs: one per line; tabs, and the blanks that readers would otherwise
// collapse (leading, trailing, repeated), as ODF elements; characters XML cannot carry dropped.
void appendParagraphs(QByteArray &out, const QString &text) {
    const QChar *chars = text.constData();
    const qsizetype size = text.size();
    // A position ends a line at the text's end or at CR or LF; this tells trailing blanks from
    // inner ones.
    auto endsLine = [&](qsizetype at) { return at >= size || chars[at] == u'\n' || chars[at] == u'\r'; };

    out.append("<text:p>");
    bool lineStart = true;
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = chars[i].unicode();
        if (c == u' ') {
            qsizetype run = 1;
            while (i + run < size && chars[i + run] == u' ')
                ++run;
            // Only inside a line, neither at its start nor before its end, does one blank of a run
            // stay a literal space; the rest become text:s. For example, "a   b" gives "a", a
            // space and <text:s text:c="2"/>, while two leading blanks give <text:s text:c="2"/>.
            const qsizetype literal = (!lineStart && !endsLine(i + run)) ? 1 : 0;
            if (literal)
                out.append(' ');
            if (run - literal == 1)
                out.append("<text:s/>");
            else if (run - literal > 1)
                out.append("<text:s text:c=\"" + QByteArray::number(run - literal) + "\"/>");
            i += run;
            lineStart = false;
            continue;
        }
        ++i;
        if (c == u'\n') {
            out.append("</text:p><text:p>");
            lineStart = true;
            continue;
        }
        if (c == u'\t') {
            out.append("<text:tab/>");
            lineStart = false;
            continue;
        }
        // Other control characters, CR among them, are dropped, so CR LF makes a single paragraph
        // break.
        if (c < 0x20)
            continue;
        lineStart = false;
        // Markup characters become entities; the apostrophe needs none in element text.
        switch (c) {
        case u'&':
            out.append("&amp;");
            continue;
        case u'<':
            out.append("&lt;");
            continue;
        case u'>':
            out.append("&gt;");
            continue;
        case u'"':
            out.append("&quot;");
            continue;
        default:
            break;
        }
        // A complete surrogate pair becomes one four-byte code point. A lone surrogate, U+FFFE or
        // U+FFFF becomes U+FFFD, since XML does not allow them.
        if (QChar::isHighSurrogate(c) && i < size && chars[i].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(c, chars[i].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c) || c >= 0xFFFE) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, c);
        }
    }
    out.append("</text:p>");
}

} // namespace

// The grid is kept by reference, so it must outlive this object.
OdsContent::OdsContent(const ExportGrid &columns)
    : columns(columns) {}

// A row that holds a picture is made as tall as the picture, so the picture covers no other row.
QByteArray OdsContent::rowStyle(const ExportRow &row) {
    // The height is that of the tallest picture in the row that could be encoded; a row without
    // one gets no style. Calling picturePath here also encodes the picture, so appendRow then
    // finds its path. The first new height becomes "ro1", the next "ro2", and a later row of a
    // known height reuses its name.
    double height = 0;
    for (const ExportCell &cell : row) {
        if (cell.kind == ExportCell::Kind::Picture && !picturePath(cell.picture).isEmpty())
            height = qMax(height, cell.pictureSizeInPoints().height());
    }
    if (height <= 0)
        return QByteArray();
    const QByteArray key = points(height);
    auto found = styleByHeight.constFind(key);
    if (found == styleByHeight.constEnd()) {
        const QByteArray name = "ro" + QByteArray::number(styleByHeight.size() + 1);
        found = styleByHeight.insert(key, name);
        rowHeightByStyle.insert(name, key);
    }
    return found.value();
}

QByteArray OdsContent::tail() const {
    QByteArray out;
    // With no rows appended, one empty row and cell are written so the table still holds a row.
    if (rows == 0)
        out.append("<table:table-row><table:table-cell/></table:table-row>");
    out.append("</table:table></office:spreadsheet></office:body></office:document-content>");
    return out;
}

QByteArray OdsContent::head() const {
    QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content");
    out.append(OdsNamespaces::attributes);
    out.append("><office:automatic-styles>");
    // Each grid column gets a style named co1, co2, and so on. A width of zero or less leaves the
    // width to the reader.
    for (int column = 0; column < columns.columnCount(); ++column) {
        out.append("<style:style style:name=\"co" + QByteArray::number(column + 1) +
                   "\" style:family=\"table-column\"><style:table-column-properties");
        if (columns.columnWidth(column) > 0)
            out.append(" style:column-width=\"" + points(columns.columnWidth(column)) + "\"");
        out.append(" fo:break-before=\"auto\"/></style:style>");
    }
    // These row styles come from the rows already appended; a row added after head would name an
    // undeclared style.
    for (auto style = rowHeightByStyle.constBegin(); style != rowHeightByStyle.constEnd(); ++style) {
        out.append("<style:style style:name=\"" + style.key() +
                   "\" style:family=\"table-row\">"
                   "<style:table-row-properties style:row-height=\"" +
                   style.value() + "\" style:use-optimal-row-height=\"false\"/></style:style>");
    }
    // ce1 is the bold cell style that appendRow names for bold cells.
    out.append(
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:text-properties fo:font-weight=\"bold\" style:font-weight-asian=\"bold\""
        " style:font-weight-complex=\"bold\"/></style:style>"
        "<style:style style:name=\"ta1\" style:family=\"table\"><style:table-properties"
        " table:display=\"true\"/></style:style>"
        "</office:automatic-styles><office:body><office:spreadsheet>"
        "<table:table table:name=\"Sheet1\" table:style-name=\"ta1\">");
    for (int column = 0; column < columns.columnCount(); ++column)
        out.append("<table:table-column table:style-name=\"co" + QByteArray::number(column + 1) + "\"/>");
    // A grid with no columns still gets one column element.
    if (columns.columnCount() == 0)
        out.append("<table:table-column/>");
    return out;
}

void OdsContent::appendRow(const ExportRow &row, QByteArray &out) {
    ++rows;
    const QByteArray style = rowStyle(row);
    if (style.isEmpty())
        out.append("<table:table-row>");
    else
        out.append("<table:table-row table:style-name=\"" + style + "\">");
    // Rows shorter than the grid are padded with empty cells, and cells beyond columnCount are not
    // written.
    static const ExportCell empty;
    for (int column = 0; column < columns.columnCount(); ++column) {
        const ExportCell &cell = column < row.size() ? row.at(column) : empty;
        const char *bold = cell.bold ? " table:style-name=\"ce1\"" : "";
        switch (cell.kind) {
        case ExportCell::Kind::Empty:
            out.append("<table:table-cell/>");
            break;
        case ExportCell::Kind::Text:
            // Empty text gives an empty cell with no value type.
            if (cell.text.isEmpty()) {
                out.append("<table:table-cell/>");
                break;
            }
            out.append("<table:table-cell");
            out.append(bold);
            out.append(" office:value-type=\"string\">");
            appendParagraphs(out, cell.text);
            out.append("</table:table-cell>");
            break;
        case ExportCell::Kind::Number:
            out.append("<table:table-cell");
            out.append(bold);
            // A finite number is typed float with its shortest round-trip text, and cell.text is
            // shown. NaN or infinity cannot be a float value, so the cell becomes a string showing
            // only the text.
            if (std::isfinite(cell.number)) {
                out.append(" office:value-type=\"float\" office:value=\"");
                out.append(QByteArray::number(cell.number, 'g', QLocale::FloatingPointShortest));
                out.append("\">");
            } else {
                out.append(" office:value-type=\"string\">");
            }
            appendParagraphs(out, cell.text);
            out.append("</table:table-cell>");
            break;
        case ExportCell::Kind::Picture: {
            // rowStyle already looked up this picture. A picture that failed to encode has an
            // empty path and gives an empty cell.
            const QString path = pathByImage.value(cell.picture.cacheKey());
            if (cell.picture.isNull() || path.isEmpty()) {
                out.append("<table:table-cell/>");
                break;
            }
            const QSizeF size = cell.pictureSizeInPoints();
            // Frames are numbered from "Picture 1", with z-index from 0. Each frame sits at its
            // cell's top left.
            ++frames;
            out.append("<table:table-cell><draw:frame draw:z-index=\"" + QByteArray::number(frames - 1) +
                       "\" draw:name=\"Picture " + QByteArray::number(frames) + "\" svg:width=\"" +
                       points(size.width()) + "\" svg:height=\"" + points(size.height()) +
                       "\" svg:x=\"0pt\" svg:y=\"0pt\"><draw:image xlink:href=\"" + path.toUtf8() +
                       "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>"
                       "</draw:frame></table:table-cell>");
            break;
        }
        }
    }
    out.append("</table:table-row>");
}

// The same image (shared data) is stored once however many cells show it.
QString OdsContent::picturePath(const QImage &image) {
    if (image.isNull())
        return QString();
    // cacheKey is shared by copies of one QImage, so they map to one stored file.
    const auto known = pathByImage.constFind(image.cacheKey());
    if (known != pathByImage.constEnd())
        return known.value();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QString path;
    // A failed encode is recorded with an empty path too, so it is not retried and every cell
    // showing it stays empty.
    if (image.save(&buffer, "PNG")) {
        // Files are numbered by how many were stored: picture1.png, picture2.png, and so on.
        path = QStringLiteral("Pictures/picture%1.png").arg(pictureFiles.size() + 1);
        pictureFiles.push_back({path, png});
    }
    pathByImage.insert(image.cacheKey(), path);
    return path;
}
