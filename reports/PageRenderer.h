#pragma once

#include "PreparedReport.h"

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>

class QPainter;

// Draws prepared pages. The painter's origin is the page's top left; `deviceDpi` is the
// resolution of the painter's coordinates (for a preview scaled by zoom, the zoomed resolution).
namespace PageRenderer {

// What drawing the pages of one report learns once: pictures decoded, by their encoded bytes'
// address (items with equal pictures share those bytes), so each is decoded and embedded once;
// and the glyphs of one-line texts already shaped, as values and comments repeat down a report.
struct Cache {
    QHash<const char *, QImage> pictures;
    QHash<const TextLook *, QHash<QString, QList<QGlyphRun>>> glyphs;
    int glyphTexts = 0;
};

void paint(QPainter &painter, const PreparedPage &page, double deviceDpi, Cache *cache = nullptr);
// The page as a picture on white, `dpi` dots per inch.
QImage toImage(const PreparedReport &report, int pageIndex, double dpi);
// Pictures from records and files are drawn at no more than this resolution.
constexpr double maxPictureDpi = 300.0;

} // namespace PageRenderer
