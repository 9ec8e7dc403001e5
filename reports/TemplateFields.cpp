/*
 * Walks the page's title, header and footer bands and every data band, following each band's
 * header, footer and detail bands in turn. It gathers the distinct field names read from one
 * dataset, in the order they are first met.
 */
#include "TemplateFields.h"

namespace {

void collect(const Band *band, const QString &dataset, QStringList &fields) {
    if (!band)
        return;
    for (const ReportObject &object : band->objects) {
        // The dataset name must match exactly; duplicates are dropped with a linear search, which
        // keeps first-seen order.
        for (const TextPart &part : object.parts)
            if (part.kind == TextPart::Kind::Field && part.dataset == dataset && !fields.contains(part.text))
                fields << part.text;
        // A picture counts only when it names a non-empty field of this dataset.
        if (object.kind == ReportObject::Kind::Picture && object.dataset == dataset &&
            !object.field.isEmpty() && !fields.contains(object.field))
            fields << object.field;
    }
    collect(band->header.get(), dataset, fields);
    collect(band->footer.get(), dataset, fields);
    collect(band->detail.get(), dataset, fields);
}

} // namespace

QStringList fieldsRead(const ReportTemplate &reportTemplate, const QString &dataset) {
    QStringList fields;
    const ReportPage &page = reportTemplate.page;
    collect(page.reportTitle.get(), dataset, fields);
    collect(page.pageHeader.get(), dataset, fields);
    collect(page.pageFooter.get(), dataset, fields);
    for (const auto &band : page.dataBands)
        collect(band.get(), dataset, fields);
    return fields;
}
