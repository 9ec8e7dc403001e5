#pragma once

#include "PreparedReport.h"

#include <QHash>
#include <QImage>

class QPainter;

// Draws prepared pages. The painter's origin is the page's top left; `deviceDpi` is the
// resolution of the painter's coordinates (for a preview scaled by zoom, the zoomed resolution).
namespace PageRenderer {

// Pictures decoded while drawing several pages of one report, by their encoded bytes' address
// (items with equal pictures share those bytes), so each is decoded and embedded once.
using PictureCache = QHash<const char *, QImage>;

void paint(QPainter &painter, const PreparedPage &page, double deviceDpi, PictureCache *pictures = nullptr);
// The page as a picture on white, `dpi` dots per inch.
QImage toImage(const PreparedReport &report, int pageIndex, double dpi);
// Pictures from records and files are drawn at no more than this resolution.
constexpr double maxPictureDpi = 300.0;

} // namespace PageRenderer
