/*
 * Writes the maker's mark straight to disk as desktop icons, using ArtOutput only for its canvas
 * and painter setup. It writes one PNG per hicolor size into <size>x<size>/apps, then one SVG into
 * scalable/apps. Folders are made on demand. A failed folder or PNG write throws
 * std::runtime_error, and files already written stay in place.
 */
#include "DesktopIconArt.h"

#include "ArtOutput.h"
#include "MakerLogo.h"

#include <QDir>
#include <QPainter>
#include <QSvgGenerator>
#include <stdexcept>

namespace {

const int hicolorSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The same margin as the program's own 256-pixel icon: 1/32 of the side.
QRectF markSquare(qreal side) {
    // Side 256 gives an 8-pixel margin and a 240 square, side 16 a 0.5 margin and a 15 square, so
    // small sizes draw on fractional pixels.
    const qreal margin = side / 32;
    return QRectF(margin, margin, side - 2 * margin, side - 2 * margin);
}

QString ensureFolder(const QDir &base, const QString &relative) {
    // QDir::mkpath also returns true when the folder already exists, so running again over an
    // existing tree does not throw here.
    if (!base.mkpath(relative))
        throw std::runtime_error(("cannot create " + base.filePath(relative)).toStdString());
    return base.filePath(relative);
}

} // namespace

void DesktopIconArt::writeAll(const QString &desktopDir, const QString &iconName) {
    const QDir hicolor(QDir(desktopDir).filePath(QStringLiteral("icons/hicolor")));
    for (const int side : hicolorSizes) {
        QImage icon = ArtOutput::canvas(QSize(side, side));
        QPainter p(&icon);
        ArtOutput::prepare(p);
        MakerLogo::drawMark(p, markSquare(side));
        p.end();
        const QString folder = ensureFolder(hicolor, QStringLiteral("%1x%1/apps").arg(side));
        const QString file = folder + '/' + iconName + QStringLiteral(".png");
        if (!icon.save(file, "PNG"))
            throw std::runtime_error(("cannot write " + file).toStdString());
    }

    const qreal scalableSide = 128;
    QSvgGenerator svg;
    // The SVG's size and view box are both 128, so one unit of the mark's coordinates is one SVG
    // user unit.
    svg.setFileName(ensureFolder(hicolor, QStringLiteral("scalable/apps")) + '/' + iconName +
                    QStringLiteral(".svg"));
    svg.setSize(QSize(scalableSide, scalableSide));
    svg.setViewBox(QRectF(0, 0, scalableSide, scalableSide));
    svg.setTitle(QStringLiteral("KX_Data"));
    QPainter p(&svg);
    ArtOutput::prepare(p);
    MakerLogo::drawMark(p, markSquare(scalableSide));
    if (!p.end())
        throw std::runtime_error("cannot write the scalable icon");
}
