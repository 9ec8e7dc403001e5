#include "ArtFonts.h"

#include <QFontDatabase>
#include <QStringList>

QString ArtFonts::loadedFamily;

void ArtFonts::load()
{
    const int regular = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(regular);
    loadedFamily = families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first();
}

QString ArtFonts::family()
{
    return loadedFamily;
}

QFont ArtFonts::font(qreal pixelSize, bool bold)
{
    QFont f(loadedFamily);
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
