/*
 * Parses a report template's XML into a ReportTemplate with a single forward pass of a stream
 * reader. The root <report> holds named styles, dataset names and a <page>, whose bands hold text
 * and picture objects and, for data bands, nested header, continued, footer and detail bands.
 * Styles are stored as they are read and looked up by text objects later, so a style must come
 * before the objects that use it. Any malformed element or attribute ends the whole read by
 * throwing KxError with the file name and the reader's current line.
 */
#include "TemplateReader.h"

#include "KxError.h"
#include "ProgramFont.h"
#include "ReportFonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// Defaults a text object starts from when it names no style; a named style replaces them, and the
// object's own attributes override both.
struct StyleSpec {
    QString family = ProgramFont::family();
    double size = 10;
    bool bold = false;
    bool italic = false;
    int frame = 0;
};

// Each read method expects the reader on its element's start tag and returns with that element
// fully consumed, closing tag included.
class Reader {
public:
    Reader(const QByteArray &xml, QString fileName)
        : xml_(xml)
        , fileName_(std::move(fileName)) {}

    ReportTemplate read() {
        ReportTemplate result;
        result.fileName = fileName_;
        // readNextStartElement also returns false on a parse error before any element, which is
        // reported here as a wrong root.
        if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("report"))
            fail(QStringLiteral("the root element must be <report>"));
        result.name = xml_.attributes().value(QLatin1String("name")).toString();
        result.title = xml_.attributes().value(QLatin1String("title")).toString();
        bool havePage = false;
        // Dataset names accumulate in document order; a second <page> replaces the earlier one.
        while (xml_.readNextStartElement()) {
            const auto name = xml_.name();
            if (name == QLatin1String("style")) {
                readStyle();
            } else if (name == QLatin1String("dataset")) {
                result.datasets.append(required(QStringLiteral("name")));
                xml_.skipCurrentElement();
            } else if (name == QLatin1String("page")) {
                result.page = readPage();
                havePage = true;
            } else {
                fail(QStringLiteral("unknown element <%1>").arg(name.toString()));
            }
        }
        // The loops also stop on a parse error, so the error is checked before the missing page;
        // otherwise a broken file would be reported as having no page.
        if (xml_.hasError())
            fail(xml_.errorString());
        if (!havePage)
            fail(QStringLiteral("the report has no <page>"));
        return result;
    }

private:
    // Being noreturn lets flag(), horizontal(), vertical() and expression() end on a call to it
    // without a return statement.
    [[noreturn]] void fail(const QString &what) {
        throw KxError(QStringLiteral("The report template \"%1\" is not valid: %2 (line %3)")
                          .arg(fileName_, what)
                          .arg(xml_.lineNumber()));
    }

    // Gives the fallback only when the attribute is absent; a present but empty attribute yields
    // an empty string.
    QString attr(const char *name, const QString &fallback = {}) const {
        const auto attrs = xml_.attributes();
        const QString key = QString::fromLatin1(name);
        return attrs.hasAttribute(key) ? attrs.value(key).toString() : fallback;
    }

    QString required(const QString &name) {
        const auto attrs = xml_.attributes();
        if (!attrs.hasAttribute(name))
            fail(QStringLiteral("<%1> needs the attribute %2").arg(xml_.name().toString(), name));
        return attrs.value(name).toString();
    }

    double number(const char *name, double fallback) {
        const QString text = attr(name);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("%1=\"%2\" is not a number").arg(QString::fromLatin1(name), text));
        return v;
    }

    // Only the exact lowercase words are accepted; "True" or "1" fails.
    bool flag(const char *name, bool fallback) {
        const QString text = attr(name);
        if (text.isEmpty())
            return fallback;
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        fail(QStringLiteral("%1=\"%2\" must be true or false").arg(QString::fromLatin1(name), text));
    }

    // Accepts what QColor::fromString parses, such as colour names and #RRGGBB.
    QColor color(const char *name, const QColor &fallback) {
        const QString text = attr(name);
        if (text.isEmpty())
            return fallback;
        const QColor c = QColor::fromString(text);
        if (!c.isValid())
            fail(QStringLiteral("%1=\"%2\" is not a colour").arg(QString::fromLatin1(name), text));
        return c;
    }

    // Reads a comma-separated list into FrameSide bits, trimming each item and skipping empty
    // ones; "left, bottom" gives 1|8 = 9, "all" gives 15, "none" adds nothing and an empty text
    // gives 0.
    int frameSides(const QString &text) {
        int sides = 0;
        for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
            const QString side = part.trimmed();
            if (side == QLatin1String("all"))
                sides |= FrameAll;
            else if (side == QLatin1String("left"))
                sides |= FrameLeft;
            else if (side == QLatin1String("top"))
                sides |= FrameTop;
            else if (side == QLatin1String("right"))
                sides |= FrameRight;
            else if (side == QLatin1String("bottom"))
                sides |= FrameBottom;
            else if (side != QLatin1String("none"))
                fail(QStringLiteral("unknown frame side \"%1\"").arg(side));
        }
        return sides;
    }

    // Bold and italic default to false rather than to any earlier style, and a later style with
    // the same name replaces the earlier one in the table.
    void readStyle() {
        StyleSpec style;
        const QString name = required(QStringLiteral("name"));
        style.family = attr("font", style.family);
        style.size = number("size", style.size);
        style.bold = flag("bold", false);
        style.italic = flag("italic", false);
        style.frame = frameSides(attr("frame"));
        styles_.insert(name, style);
        xml_.skipCurrentElement();
    }

    // Absent attributes keep ReportPage's defaults of 210 by 297 mm with 10 mm margins.
    ReportPage readPage() {
        ReportPage page;
        page.widthMm = number("width", page.widthMm);
        page.heightMm = number("height", page.heightMm);
        page.leftMm = number("left", page.leftMm);
        page.topMm = number("top", page.topMm);
        page.rightMm = number("right", page.rightMm);
        page.bottomMm = number("bottom", page.bottomMm);
        while (xml_.readNextStartElement()) {
            const auto name = xml_.name();
            // A repeated title, page header or page footer replaces the earlier one, while data
            // bands accumulate in document order.
            if (name == QLatin1String("reportTitle"))
                page.reportTitle = readBand(Band::Kind::ReportTitle);
            else if (name == QLatin1String("pageHeader"))
                page.pageHeader = readBand(Band::Kind::PageHeader);
            else if (name == QLatin1String("pageFooter"))
                page.pageFooter = readBand(Band::Kind::PageFooter);
            else if (name == QLatin1String("dataBand"))
                page.dataBands.push_back(readBand(Band::Kind::Data));
            else
                fail(QStringLiteral("unknown band <%1>").arg(name.toString()));
        }
        return page;
    }

    // Reads every band kind; only a Data band requires a dataset, takes the print and reprint
    // flags, and may hold header, continued, footer and nested data bands.
    std::shared_ptr<Band> readBand(Band::Kind kind) {
        auto band = std::make_shared<Band>();
        band->kind = kind;
        band->name = attr("name");
        band->heightMm = number("height", 0);
        band->canGrow = flag("canGrow", false);
        if (kind == Band::Kind::Data) {
            band->dataset = required(QStringLiteral("dataset"));
            band->printIfDetailEmpty = flag("printIfDetailEmpty", true);
            // The XML attribute is named reprintHeader.
            band->keepHeaderOnNewPage = flag("reprintHeader", false);
        }
        while (xml_.readNextStartElement()) {
            const auto name = xml_.name();
            if (name == QLatin1String("text")) {
                band->objects.push_back(readText());
            } else if (name == QLatin1String("picture")) {
                band->objects.push_back(readPicture());
            } else if (name == QLatin1String("fill")) {
                // A fill or a gradient overwrites whatever fill came before it; a solid fill
                // stores its one colour as both top and bottom.
                band->fill.kind = BandFill::Kind::Solid;
                band->fill.top = band->fill.bottom = color("color", Qt::white);
                xml_.skipCurrentElement();
            } else if (name == QLatin1String("gradient")) {
                band->fill.kind = BandFill::Kind::VerticalGradient;
                band->fill.top = color("top", Qt::white);
                band->fill.bottom = color("bottom", Qt::white);
                xml_.skipCurrentElement();
            } else if (kind == Band::Kind::Data && name == QLatin1String("header")) {
                band->header = readBand(Band::Kind::Header);
            } else if (kind == Band::Kind::Data && name == QLatin1String("continued")) {
                band->continued = readBand(Band::Kind::Continued);
            } else if (kind == Band::Kind::Data && name == QLatin1String("footer")) {
                band->footer = readBand(Band::Kind::Footer);
            } else if (kind == Band::Kind::Data && name == QLatin1String("dataBand")) {
                // Each level of detail is a level of recursion when reading and preparing.
                if (++detailDepth_ > maxDetailDepth)
                    fail(
                        QStringLiteral("data bands are nested more than %1 levels deep").arg(maxDetailDepth));
                // A second nested <dataBand> in the same band replaces the first detail.
                band->detail = readBand(Band::Kind::Data);
                // Restores the depth on the way back up, so sibling bands at one level do not add
                // to each other's count.
                --detailDepth_;
            } else {
                fail(QStringLiteral("unknown element <%1> in band %2").arg(name.toString(), band->name));
            }
        }
        return band;
    }

    void readGeometry(ReportObject &object) {
        object.name = attr("name");
        // Missing coordinates and sizes are 0.
        object.rectMm = QRectF(number("x", 0), number("y", 0), number("width", 0), number("height", 0));
    }

    ReportObject readText() {
        ReportObject object;
        object.kind = ReportObject::Kind::Text;
        readGeometry(object);

        // Starts from the built-in defaults and switches to the named style's values; the style
        // must already be in the table.
        StyleSpec style;
        const QString styleName = attr("style");
        if (!styleName.isEmpty()) {
            if (!styles_.contains(styleName))
                fail(QStringLiteral("unknown style \"%1\"").arg(styleName));
            style = styles_.value(styleName);
        }
        // Each text object gets its own TextLook, even when several objects use the same style.
        auto look = std::make_shared<TextLook>();
        look->font = ReportFonts::font(attr("font", style.family), number("size", style.size),
                                       flag("bold", style.bold), flag("italic", style.italic));
        // Ascent and line height are measured once here from the font ReportFonts builds and
        // stored with the look.
        const QFontMetricsF metrics(look->font);
        look->ascent = metrics.ascent();
        look->lineHeight = metrics.height();
        // Colour, frame width, alignment and word wrap are not part of a style and come only from
        // the object's own attributes.
        look->color = color("color", Qt::black);
        const QString frame = attr("frame");
        // An object's own frame attribute replaces the style's sides rather than adding to them;
        // frame="none" clears them.
        look->frameSides = frame.isEmpty() ? style.frame : frameSides(frame);
        look->frameWidthMm = number("frameWidth", look->frameWidthMm);
        // halign="right" valign="center" gives AlignRight | AlignVCenter; with neither attribute
        // the text sits at the top left.
        look->alignment = horizontal(attr("halign", QStringLiteral("left"))) |
                          vertical(attr("valign", QStringLiteral("top")));
        look->wordWrap = flag("wordWrap", true);
        object.look = look;
        object.canGrow = flag("canGrow", false);
        object.autoWidth = flag("autoWidth", false);
        object.stretchToBand = flag("stretchToBand", false);
        object.displayFormat = attr("format");
        // A child element inside <text> sets a reader error instead of throwing; the enclosing
        // loops then stop and read() reports it.
        object.source = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        object.parts = parseParts(object.source, object.name);
        // Set when any part is [TotalPages] or [TotalPages#].
        for (const TextPart &part : object.parts)
            object.usesTotalPages |= part.kind == TextPart::Kind::TotalPages;
        return object;
    }

    // Only these four exact words are accepted.
    Qt::Alignment horizontal(const QString &text) {
        if (text == QLatin1String("left"))
            return Qt::AlignLeft;
        if (text == QLatin1String("center"))
            return Qt::AlignHCenter;
        if (text == QLatin1String("right"))
            return Qt::AlignRight;
        if (text == QLatin1String("justify"))
            return Qt::AlignJustify;
        fail(QStringLiteral("halign=\"%1\" must be left, center, right or justify").arg(text));
    }

    Qt::Alignment vertical(const QString &text) {
        if (text == QLatin1String("top"))
            return Qt::AlignTop;
        if (text == QLatin1String("center"))
            return Qt::AlignVCenter;
        if (text == QLatin1String("bottom"))
            return Qt::AlignBottom;
        fail(QStringLiteral("valign=\"%1\" must be top, center or bottom").arg(text));
    }

    // Splits the source at brackets, so "Page [Page] of [TotalPages]" gives the literal "Page ",
    // Page, the literal " of " and TotalPages. An empty source gives no parts, a ']' outside
    // brackets stays literal, and a '[' always opens an expression.
    QVector<TextPart> parseParts(const QString &source, const QString &objectName) {
        QVector<TextPart> parts;
        int i = 0;
        while (i < source.size()) {
            const int open = source.indexOf(u'[', i);
            if (open < 0) {
                parts.append({TextPart::Kind::Literal, source.mid(i), {}});
                break;
            }
            if (open > i)
                parts.append({TextPart::Kind::Literal, source.mid(i, open - i), {}});
            const int close = source.indexOf(u']', open);
            if (close < 0)
                fail(QStringLiteral("unclosed [ in object %1").arg(objectName));
            // The bracketed text is trimmed, so [ Page ] reads the same as [Page].
            parts.append(expression(source.mid(open + 1, close - open - 1).trimmed(), objectName));
            i = close + 1;
        }
        return parts;
    }

    TextPart expression(const QString &text, const QString &objectName) {
        if (text == QLatin1String("Date"))
            return {TextPart::Kind::Date, {}, {}};
        if (text == QLatin1String("Time"))
            return {TextPart::Kind::Time, {}, {}};
        if (text == QLatin1String("Page"))
            return {TextPart::Kind::Page, {}, {}};
        if (text == QLatin1String("TotalPages#") || text == QLatin1String("TotalPages"))
            return {TextPart::Kind::TotalPages, {}, {}};
        // dataset."FIELD"
        const int dot = text.indexOf(QLatin1String(".\""));
        // Needs a non-empty dataset before ." and at least one character between the quotes:
        // orders."TOTAL" gives dataset orders and field TOTAL, while a."" fails.
        if (dot > 0 && text.endsWith(u'"') && text.size() > dot + 3)
            return {TextPart::Kind::Field, text.mid(dot + 2, text.size() - dot - 3), text.left(dot)};
        fail(QStringLiteral("unknown expression [%1] in object %2").arg(text, objectName));
    }

    ReportObject readPicture() {
        ReportObject object;
        object.kind = ReportObject::Kind::Picture;
        readGeometry(object);
        object.file = attr("file");
        // A relative file is resolved against the template's own folder; a name starting with ':'
        // is a Qt resource path and is kept as written.
        if (!object.file.isEmpty() && !object.file.startsWith(u':') && QFileInfo(object.file).isRelative())
            object.file = QFileInfo(fileName_).absoluteDir().filePath(object.file);
        object.dataset = attr("dataset");
        object.field = attr("field");
        const QString scaling = attr("scaling", QStringLiteral("natural"));
        if (scaling == QLatin1String("natural"))
            object.scaling = ReportObject::PictureScaling::Natural;
        else if (scaling == QLatin1String("keepAspect"))
            object.scaling = ReportObject::PictureScaling::KeepAspect;
        else if (scaling == QLatin1String("stretch"))
            object.scaling = ReportObject::PictureScaling::Stretch;
        else
            fail(QStringLiteral("scaling=\"%1\" must be natural, keepAspect or stretch").arg(scaling));
        // Read from the attribute centre; false when absent.
        object.centred = flag("centre", false);
        xml_.skipCurrentElement();
        return object;
    }

    // Limits the nesting of detail data bands so that a deeply nested file fails with a message
    // instead of recursing without bound.
    static constexpr int maxDetailDepth = 32;

    QXmlStreamReader xml_;
    QString fileName_;
    QHash<QString, StyleSpec> styles_;
    // Number of nested detail data bands currently open while reading.
    int detailDepth_ = 0;
};

} // namespace

namespace TemplateReader {

// Reads the whole file into memory before parsing; if it cannot be opened, the system's error text
// goes into the KxError.
ReportTemplate readFile(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw KxError(
            QStringLiteral("Cannot open the report template \"%1\": %2").arg(fileName, file.errorString()));
    return read(file.readAll(), fileName);
}

// Each call builds a fresh Reader, so styles read from one template never carry over into another.
ReportTemplate read(const QByteArray &xml, const QString &fileName) {
    return Reader(xml, fileName).read();
}

} // namespace TemplateReader
