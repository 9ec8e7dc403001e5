/*
 * Builds report text fonts: registers the program's faces, sets a whole pixel size from the
 * points, takes bold through ProgramFont, and turns hinting off and kerning on.
 */
#include "ReportFonts.h"

#include "ProgramFont.h"
#include "ReportUnits.h"

#include <cmath>

namespace ReportFonts {

QFont font(const QString &family, double points, bool bold, bool italic) {
    ProgramFont::registerFaces();
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(int(std::lround(points * ReportUnits::perPoint)));
    if (bold)
        f = ProgramFont::bold(f);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

} // namespace ReportFonts
