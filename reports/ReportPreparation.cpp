/*
 * Lays a report template out over its datasets. run() and stream() share one flow: startPage opens
 * the first page, then runDataBand takes each data band. For each record it measures the band with
 * its header and first detail row, breaks the page through ensureSpace when they do not fit, and
 * places bands with placeFlowing; finishPage closes the last page. Objects that print the page
 * count are noted in deferred_ as they are placed and rewritten once the count is known, while
 * exportDataBand walks the same records without pages for the data export.
 */
#include "ReportPreparation.h"

#include "DisplayFormat.h"
#include "KxError.h"
#include "ReportUnits.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace {

// A picture's natural size is its pixel size at screen resolution.
constexpr double naturalDpi = 96.0;

// CRLF is replaced first so it yields one break: "a\r\nb" becomes "a\nb", not "a\n\nb".
QString plainText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

// page_ refers to the template's page, so the template must outlive this object.
ReportPreparation::ReportPreparation(const Inputs &inputs)
    : in_(inputs)
    , page_(inputs.reportTemplate.page) {}

PreparedReport ReportPreparation::run() {
    report_.title = in_.reportTemplate.title;
    report_.pageWidthMm = page_.widthMm;
    report_.pageHeightMm = page_.heightMm;
    // The first page is opened before any band so place() always has a current page.
    startPage();
    for (const auto &band : page_.dataBands)
        runDataBand(*band);
    // Closes the last page, placing its page footer.
    finishPage();

    // Second pass over the objects that print the page count, now that it is known.
    const int total = report_.pageCount();
    // Each deferred entry points at its item by page index and item index, both recorded when the
    // item was placed.
    for (const Deferred &d : deferred_)
        printTotal(report_.pages[d.page].items[d.item], d, total);
    return std::move(report_);
}

void ReportPreparation::stream(const PageSink &sink, const PagesCounted &counted) {
    RecordedPages recorded;
    // While recorded_ is set, finishPage hands each finished page to recorded and leaves an empty
    // page in its place.
    recorded_ = &recorded;
    startPage();
    for (const auto &band : page_.dataBands)
        runDataBand(*band);
    finishPage();
    recorded_ = nullptr;

    const int total = recorded.count();
    // The count is given before any page is handed to the sink.
    if (counted)
        counted(total);
    // deferred_ is in placement order, so its page indices never decrease and one forward pass
    // pairs each page with its entries.
    auto deferred = deferred_.cbegin();
    for (int index = 0; index < total; ++index) {
        PreparedPage page = recorded.take(index);
        for (; deferred != deferred_.cend() && deferred->page == index; ++deferred)
            printTotal(page.items[deferred->item], *deferred, total);
        sink(page);
    }
}

void ReportPreparation::printTotal(PreparedItem &item, const Deferred &deferred, int totalPages) const {
    // The text is expanded again with the real total. Its left edge and width are measured afresh,
    // because an auto-width object grows from "of 0" to "of 12". The top and height laid out
    // before are kept, so the flow of the page is unchanged.
    const QString text = expand(*deferred.object, deferred.pageNumber, totalPages);
    const QRectF designed = textRect(*deferred.object, text, &item.lineWidth).translated(deferred.bandOrigin);
    item.text = text;
    item.rectMm = QRectF(designed.left(), item.rectMm.top(), designed.width(), item.rectMm.height());
}

ExportGrid ReportPreparation::dataBandGrid() {
    // Without a sink the builder keeps the rows and take() returns them.
    DataBandGrid::Builder grid(page_);
    for (const auto &band : page_.dataBands)
        exportDataBand(*band, grid);
    return grid.take();
}

void ReportPreparation::dataBandRows(const DataBandGrid::RowSink &emitRow) {
    // With a sink the rows go to emitRow instead of being kept.
    DataBandGrid::Builder rows(page_, emitRow);
    for (const auto &band : page_.dataBands)
        exportDataBand(*band, rows);
}

void ReportPreparation::exportDataBand(const Band &band, DataBandGrid::Builder &grid) {
    ReportDataset &records = dataset(band.dataset);
    // Only the page's left margin is added: rows are not placed on pages, so no vertical position
    // applies.
    const QPointF origin(page_.leftMm, 0);
    std::vector<PreparedItem> items;
    // The same record walk as runDataBand, with the recordMoved calls and the skipping of masters
    // whose detail is empty.
    for (moveFirst(records); !records.eof(); moveNext(records)) {
        if (band.detail) {
            ReportDataset &details = dataset(band.detail->dataset);
            moveFirst(details);
            if (details.eof() && !band.printIfDetailEmpty)
                continue;
        }
        LaidOutBand pictures;
        items.clear();
        for (const ReportObject &object : band.objects) {
            if (object.kind == ReportObject::Kind::Picture) {
                addPicture(pictures, object);
                continue;
            }
            PreparedItem item;
            // Page number 0: exported rows belong to no page, and a total page count prints as 0.
            fillText(object, 0, item);
            // Text items get only an anchor, the object's designed top left; no rectangle is
            // measured.
            item.anchorMm = object.rectMm.topLeft();
            items.push_back(std::move(item));
        }
        // Pictures follow the texts in a row's items, whatever their order in the band.
        for (PreparedItem &picture : pictures.items)
            items.push_back(std::move(picture));
        for (PreparedItem &item : items)
            item.anchorMm += origin;
        grid.addBand(items);
        // A master's row is followed by all of its detail rows, depth first.
        if (band.detail)
            exportDataBand(*band.detail, grid);
    }
}

ReportDataset &ReportPreparation::dataset(const QString &name) const {
    // Names are asked for by every field of every row, always as the template's own strings:
    // those already found are known by their address, without hashing the text again.
    for (const auto &[known, dataset] : foundDatasets_)
        if (known == &name)
            return *dataset;
    // A name not yet known by its address is looked up by text; the same text held at another
    // address is looked up again and added again.
    ReportDataset *found = in_.datasets.value(name);
    // A missing dataset stops the whole preparation with KxError.
    if (!found)
        throw KxError(QStringLiteral("The report uses the dataset \"%1\", which is not available").arg(name));
    foundDatasets_.emplace_back(&name, found);
    return *found;
}

void ReportPreparation::moveFirst(ReportDataset &dataset) {
    dataset.first();
    // The handler hears only of records actually reached, never of eof.
    if (!dataset.eof() && in_.recordMoved)
        in_.recordMoved(dataset);
}

void ReportPreparation::moveNext(ReportDataset &dataset) {
    dataset.next();
    if (!dataset.eof() && in_.recordMoved)
        in_.recordMoved(dataset);
}

void ReportPreparation::runDataBand(const Band &band) {
    ReportDataset &records = dataset(band.dataset);
    // headerPrinted also means that a record has been printed. It decides the continued band,
    // repeated headers and whether the footer prints.
    bool headerPrinted = false;
    for (moveFirst(records); !records.eof(); moveNext(records)) {
        if (band.detail) {
            ReportDataset &details = dataset(band.detail->dataset);
            // The detail is moved to its first record here, so firstRecordHeight below and the
            // nested runDataBand find it positioned.
            moveFirst(details);
            if (details.eof() && !band.printIfDetailEmpty)
                continue;
        }
        // A record's band stays with the header above it and the first row of its detail.
        double needed = layout(band, pageNumber_).heightMm;
        if (!headerPrinted && band.header)
            needed += layout(*band.header, pageNumber_).heightMm;
        if (band.detail)
            needed += firstRecordHeight(*band.detail);
        // Each measurement is a full layout, so field reads and beforePrintPicture handlers also
        // run for it. Example: a 8 mm band, a 6 mm header and a detail needing 5 mm plus a 4 mm
        // header together need 23 mm.
        ensureSpace(needed);
        // True both after a page break in ensureSpace and when nothing has flowed onto this page
        // yet.
        const bool newPage = !bandsOnPage_;
        // The continued band prints only on a page that starts after the master's first record,
        // never before it.
        if (headerPrinted && newPage && band.continued)
            placeFlowing(*band.continued);
        // The header prints with the first record; later it prints again only on a new page when
        // keepHeaderOnNewPage is set.
        if (!headerPrinted && band.header)
            placeFlowing(*band.header);
        else if (band.header && band.keepHeaderOnNewPage && newPage)
            placeFlowing(*band.header);
        headerPrinted = true;
        placeFlowing(band);
        // Details run nested inside each master record, on the detail dataset already moved to its
        // first record.
        if (band.detail)
            runDataBand(*band.detail);
    }
    // A band that printed no record prints no footer.
    if (headerPrinted && band.footer)
        placeFlowing(*band.footer);
}

double ReportPreparation::firstRecordHeight(const Band &dataBand) {
    ReportDataset &records = dataset(dataBand.dataset);
    // An empty detail adds no height, so a master printed with an empty detail needs only its own
    // room.
    if (records.eof())
        return 0;
    // Only the detail band and its header count; the detail's own details are not measured here.
    double height = layout(dataBand, pageNumber_).heightMm;
    if (dataBand.header)
        height += layout(*dataBand.header, pageNumber_).heightMm;
    return height;
}

void ReportPreparation::ensureSpace(double heightMm) {
    // A page with no flowing band yet never breaks, so a band taller than the page is placed
    // anyway instead of opening empty pages without end. The 1e-6 absorbs rounding. Example: y_
    // 250, height 20 and limit_ 265 break the page.
    if (bandsOnPage_ && y_ + heightMm > limit_ + 1e-6) {
        finishPage();
        startPage();
    }
}

void ReportPreparation::startPage() {
    report_.pages.emplace_back();
    ++pageNumber_;
    y_ = page_.topMm;
    // The limit leaves room for the page footer: a 297 mm page with a 10 mm bottom margin and a 15
    // mm footer gives 272.
    limit_ = page_.heightMm - page_.bottomMm - (page_.pageFooter ? page_.pageFooter->heightMm : 0);
    // Title and page header are placed through place(), not placeFlowing(), so they leave
    // bandsOnPage_ false.
    bandsOnPage_ = false;
    // The report title goes only on the first page, above the page header.
    if (pageNumber_ == 1 && page_.reportTitle)
        place(layout(*page_.reportTitle, pageNumber_));
    if (page_.pageHeader)
        place(layout(*page_.pageHeader, pageNumber_));
}

void ReportPreparation::finishPage() {
    if (page_.pageFooter) {
        // The footer is pinned to the page bottom wherever the flow stands.
        y_ = page_.heightMm - page_.bottomMm - page_.pageFooter->heightMm;
        place(layout(*page_.pageFooter, pageNumber_));
    }
    if (!recorded_)
        return;
    // The page entry itself stays in report_.pages, empty, so pageCount() keeps counting pages and
    // deferred page indices stay right.
    recorded_->add(report_.pages.back());
    report_.pages.back() = PreparedPage();
}

// Places a band where the flow stands, on a new page when it no longer fits on this one.
void ReportPreparation::placeFlowing(const Band &band) {
    LaidOutBand laidOut = layout(band, pageNumber_);
    const int before = pageNumber_;
    ensureSpace(laidOut.heightMm);
    // A page break changes the page number that [Page] texts show, so the band is laid out again
    // for the new page.
    if (pageNumber_ != before)
        laidOut = layout(band, pageNumber_);
    place(std::move(laidOut));
    bandsOnPage_ = true;
}

void ReportPreparation::place(LaidOutBand &&band) {
    PreparedPage &page = report_.pages.back();
    page.items.reserve(page.items.size() + band.items.size());
    for (size_t i = 0; i < band.items.size(); ++i) {
        PreparedItem &item = band.items[i];
        // Band-relative positions become page positions by the left margin and the flow's y_.
        item.rectMm.translate(page_.leftMm, y_);
        item.anchorMm += QPointF(page_.leftMm, y_);
        const ReportObject *source = band.sources[i];
        // The entry records the index this item is about to take on the current page, and the band
        // origin that printTotal needs to measure it again.
        if (source && source->usesTotalPages)
            deferred_.push_back(
                {report_.pageCount() - 1, page.items.size(), source, pageNumber_, QPointF(page_.leftMm, y_)});
        page.items.push_back(std::move(item));
    }
    // The flow advances by the laid-out height, grown or not.
    y_ += band.heightMm;
}

ReportPreparation::LaidOutBand ReportPreparation::layout(const Band &band, int pageNumber) {
    LaidOutBand out;
    double height = band.heightMm;
    // A band fill, when there is one, becomes item 0 with no source; firstObject lets the later
    // loops skip it.
    const size_t firstObject = band.fill.kind == BandFill::Kind::None ? 0 : 1;
    if (firstObject) {
        PreparedItem fill;
        fill.kind = PreparedItem::Kind::Fill;
        fill.fill = band.fill;
        out.items.push_back(fill);
        out.sources.push_back(nullptr);
    }
    for (const ReportObject &object : band.objects) {
        if (object.kind == ReportObject::Kind::Picture) {
            // Pictures do not grow the band; only texts do.
            addPicture(out, object);
            continue;
        }
        PreparedItem item;
        item.kind = PreparedItem::Kind::Text;
        fillText(object, pageNumber, item);
        // Texts are measured in the band's coordinates, so their bottom is a height within the
        // band.
        item.rectMm = textRect(object, item.text, &item.lineWidth);
        item.anchorMm = object.rectMm.topLeft();
        item.look = object.look;
        item.objectName = object.name;
        // Example: a 10 mm band whose text grows to a bottom of 14 mm becomes 14 mm high.
        if (band.canGrow)
            height = std::max(height, item.rectMm.bottom());
        out.items.push_back(std::move(item));
        out.sources.push_back(&object);
    }
    for (size_t i = firstObject; i < out.items.size(); ++i) {
        PreparedItem &item = out.items[i];
        item.bandKind = band.kind;
        item.bandName = band.name;
        // Objects marked stretchToBand reach the final band height, known only after all texts are
        // measured.
        if (out.sources[i] && out.sources[i]->stretchToBand)
            item.rectMm.setBottom(height);
    }
    if (firstObject) {
        // The fill spans the printable width and the final band height.
        out.items[0].rectMm = QRectF(0, 0, page_.widthMm - page_.leftMm - page_.rightMm, height);
        out.items[0].bandKind = band.kind;
        out.items[0].bandName = band.name;
    }
    out.heightMm = height;
    return out;
}

QString ReportPreparation::expand(const ReportObject &object, int pageNumber, int totalPages) const {
    QString text;
    for (const TextPart &part : object.parts) {
        switch (part.kind) {
        case TextPart::Kind::Literal:
            text += part.text;
            break;
        case TextPart::Kind::Field:
            // Every field part reads its dataset's current record.
            text += fieldText(object, part, dataset(part.dataset).value(part.text));
            break;
        case TextPart::Kind::Date:
            // Dates follow the display conventions when given, otherwise day.month.year; times
            // keep one pattern either way.
            text += in_.shownIn ? in_.shownIn->date(in_.printTime.date())
                                : in_.printTime.toString(QStringLiteral("dd.MM.yyyy"));
            break;
        case TextPart::Kind::Time:
            text += in_.printTime.toString(QStringLiteral("HH:mm:ss"));
            break;
        case TextPart::Kind::Page:
            text += QString::number(pageNumber);
            break;
        case TextPart::Kind::TotalPages:
            // During layout totalPages is 0; printTotal expands again with the real count.
            text += QString::number(totalPages);
            break;
        }
    }
    return text;
}

// The page count is not known while pages are laid out: it is printed afterwards (printTotal).
void ReportPreparation::fillText(const ReportObject &object, int pageNumber, PreparedItem &item) const {
    // An object that is one field keeps the field's value beside its text; the value is read once.
    if (object.parts.size() == 1 && object.parts.front().kind == TextPart::Kind::Field) {
        const TextPart &part = object.parts.front();
        // value keeps the raw field value, unformatted, beside its text.
        item.value = dataset(part.dataset).value(part.text);
        item.text = fieldText(object, part, item.value);
        return;
    }
    // Any other mix of parts is expanded with a total of 0 pages.
    item.text = expand(object, pageNumber, 0);
}

QString ReportPreparation::fieldText(const ReportObject &object, const TextPart &part,
                                     const QVariant &value) const {
    // A format set on the object takes precedence over the dataset's.
    if (!object.displayFormat.isEmpty())
        return plainText(DisplayFormat::format(value, object.displayFormat, in_.shownIn));
    // A field's format is its dataset's, the same for every row: asked once per field.
    auto known = fieldFormats_.find(&part);
    // The key is the part's address, so a cached format holds only while the template is alive and
    // unchanged.
    if (known == fieldFormats_.end())
        known = fieldFormats_.emplace(&part, dataset(part.dataset).displayFormat(part.text)).first;
    // Formatted values go through plainText, so line breaks in data become \n before they are
    // measured.
    return plainText(DisplayFormat::format(value, known->second, in_.shownIn));
}

QRectF ReportPreparation::textRect(const ReportObject &object, const QString &text, double *lineWidth) const {
    QRectF rect = object.rectMm;
    const QFontMetricsF &fm = metrics(*object.look);
    const bool plainLine = !text.contains(u'\n');
    double advance = -1;
    // Auto width takes the measured advance in millimetres, plus padding on both sides and 0.2 mm.
    // A right-aligned text keeps its right edge, a centred one its centre, and any other text its
    // left edge.
    if (object.autoWidth) {
        advance = textWidth(*object.look, text);
        const double width = ReportUnits::toMm(advance) + 2 * ReportUnits::textPadXMm + 0.2;
        if (object.look->alignment & Qt::AlignRight)
            rect.setLeft(rect.right() - width);
        else if (object.look->alignment & Qt::AlignHCenter)
            rect = QRectF(rect.center().x() - width / 2, rect.y(), width, rect.height());
        else
            rect.setWidth(width);
    }
    if (object.canGrow) {
        const double innerWidth = ReportUnits::fromMm(rect.width() - 2 * ReportUnits::textPadXMm);
        // One line's height unless the text turns out to need more lines.
        double heightUnits = fm.height();
        if (plainLine && advance < 0)
            advance = textWidth(*object.look, text);
        // A text stays on one line when it has no break and either does not wrap or fits the inner
        // width.
        const bool oneLine = plainLine && (!object.look->wordWrap || advance <= innerWidth);
        if (!oneLine) {
            // advance is dropped so that lineWidth below comes out -1 for a text that takes
            // several lines.
            advance = -1;
            const int flags = Qt::TextWordWrap | (object.look->wordWrap ? 0 : Qt::TextSingleLine);
            // The very tall box lets boundingRect report the full height the lines need.
            heightUnits = fm.boundingRect(QRectF(0, 0, innerWidth, 1e9), flags, text).height();
        }
        // The designed height is a minimum; the rectangle only grows.
        rect.setHeight(std::max(rect.height(), ReportUnits::toMm(heightUnits) + 2 * ReportUnits::textPadYMm));
    }
    // A text known to fit on one line is drawn without line breaking.
    if (lineWidth) {
        // lineWidth holds the advance only when it was measured and fits one line, otherwise -1,
        // for instance whenever neither autoWidth nor canGrow measured the text.
        const double innerWidth = ReportUnits::fromMm(rect.width() - 2 * ReportUnits::textPadXMm);
        *lineWidth =
            plainLine && advance >= 0 && (!object.look->wordWrap || advance <= innerWidth) ? advance : -1;
    }
    return rect;
}

void ReportPreparation::addPicture(LaidOutBand &out, const ReportObject &object) {
    PreparedItem item;
    item.objectName = object.name;
    QPicture picture;
    // The handler may draw into the picture; anything it draws replaces the object's image.
    if (in_.beforePrintPicture)
        in_.beforePrintPicture(object, picture);
    if (!picture.isNull()) {
        item.kind = PreparedItem::Kind::Picture;
        item.picture = std::make_shared<const QPicture>(picture);
        item.rectMm = object.rectMm;
        item.anchorMm = object.rectMm.topLeft();
        out.items.push_back(std::move(item));
        out.sources.push_back(&object);
        return;
    }
    QSize pixels;
    if (!object.field.isEmpty()) {
        // Pictures from records stay encoded until they are drawn, so a long report does not
        // hold every decoded picture in memory.
        item.imageData = sharedBlob(dataset(object.dataset).blob(object.field));
        QBuffer buffer(&item.imageData);
        // QImageReader reads the size from the encoded bytes without decoding the whole image.
        pixels = QImageReader(&buffer).size();
    } else {
        item.image = fileImage(object.file);
        pixels = item.image.size();
    }
    // A picture with no pixel size, such as missing or unreadable data or no file, adds no item.
    if (pixels.isEmpty())
        return;
    const QRectF frame = object.rectMm;
    // Natural size is the pixel size at 96 dpi: 192 × 96 pixels give 50.8 × 25.4 mm.
    QSizeF size(pixels.width() * 25.4 / naturalDpi, pixels.height() * 25.4 / naturalDpi);
    // A natural-size picture larger than its frame is shrunk rather than cut off.
    if (object.scaling == ReportObject::PictureScaling::KeepAspect ||
        (object.scaling == ReportObject::PictureScaling::Natural &&
         (size.width() > frame.width() || size.height() > frame.height())))
        size.scale(frame.size(), Qt::KeepAspectRatio);
    else if (object.scaling == ReportObject::PictureScaling::Stretch)
        size = frame.size();
    // A natural picture that fits keeps its size, at the frame's top left unless centred.
    QRectF target(frame.topLeft(), size);
    if (object.centred)
        target.moveCenter(frame.center());
    item.kind = PreparedItem::Kind::Image;
    item.rectMm = target;
    // The anchor stays the frame's corner even when the picture is centred.
    item.anchorMm = frame.topLeft();
    out.items.push_back(std::move(item));
    out.sources.push_back(&object);
}

// Equal pictures (a placeholder given to many objects) share one copy of their bytes.
QByteArray ReportPreparation::sharedBlob(const QByteArray &data) {
    // An empty array is returned as is and not kept in the set.
    if (data.isEmpty())
        return data;
    auto found = blobs_.constFind(data);
    // An equal array already in the set is returned in place of the new one, so both share the
    // stored bytes.
    return found != blobs_.constEnd() ? *found : *blobs_.insert(data);
}

QImage ReportPreparation::fileImage(const QString &file) {
    if (file.isEmpty())
        return {};
    auto cached = fileImages_.constFind(file);
    if (cached != fileImages_.constEnd())
        return *cached;
    // A file that cannot be read gives a null image, which is cached like the others, so each file
    // name is opened once.
    const QImage image(file);
    fileImages_.insert(file, image);
    return image;
}

// Widths of texts already measured in a look; values and comments repeat often in a report. The
// texts that do not repeat (times) would make the widths kept grow with the report: a look keeps
// a bounded number, starting afresh when it is full.
double ReportPreparation::textWidth(const TextLook &look, const QString &text) const {
    QHash<QString, double> &known = widths_[&look];
    auto found = known.constFind(text);
    if (found != known.constEnd())
        return *found;
    // At keptWidths (4096) entries the look's cache starts afresh.
    if (known.size() >= keptWidths)
        known.clear();
    return *known.insert(text, metrics(look).horizontalAdvance(text));
}

const QFontMetricsF &ReportPreparation::metrics(const TextLook &look) const {
    // Metrics are kept per look address and built on first use.
    auto found = metrics_.find(&look);
    if (found == metrics_.end())
        found = metrics_.insert(&look, QFontMetricsF(look.font));
    return *found;
}
