#include "ReportFonts.h"

#include "ReportUnits.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>
#include <cmath>

namespace {

void registerTahomaOnce() {
    static const bool done = [] {
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
            return true;
        for (const char *file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
            if (QFile::exists(QString::fromLatin1(file)))
                QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

namespace ReportFonts {

QFont font(const QString &family, double points, bool bold, bool italic) {
    registerTahomaOnce();
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(int(std::lround(points * ReportUnits::perPoint)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

} // namespace ReportFonts
