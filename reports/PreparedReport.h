#pragma once

#include "ReportTemplate.h"

#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// One thing drawn on a prepared page, in millimetres from the page's top left.
struct PreparedItem {
    enum class Kind { Text, Image, Picture, Fill };

    Kind kind = Kind::Text;
    QRectF rectMm;
    QString text;
    QVariant value; // the field's value when the text shows one field alone, for the data export
    std::shared_ptr<const TextLook> look;    // Text
    double lineWidth = -1;                   // Text on one line: its width in report units
    QImage image;                            // Image: drawn into rectMm ...
    QByteArray imageData;                    // ... or decoded from these bytes when drawn
    std::shared_ptr<const QPicture> picture; // Picture: vector drawing scaled into rectMm
    BandFill fill;                           // Fill

    // Where the item came from, for the data export: the object's designed top left on the page
    // (a scaled picture or a widened text may be drawn elsewhere), its band and its name.
    QPointF anchorMm;
    Band::Kind bandKind = Band::Kind::Data;
    QString bandName;
    QString objectName;
};

struct PreparedPage {
    std::vector<PreparedItem> items;
};

// The pages of a prepared report; the preview, the printer and every export draw these.
struct PreparedReport {
    QString title;
    double pageWidthMm = 210;
    double pageHeightMm = 297;
    std::vector<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
};
