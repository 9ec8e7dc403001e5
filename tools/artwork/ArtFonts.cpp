/*
 * Holds a regular font family chosen by load(), a font file at a fixed path or else DejaVu Sans,
 * and builds fonts from it; bold always uses DejaVu Sans.
 */
#include "ArtFonts.h"

#include <QFontDatabase>
#include <QStringList>

QString ArtFonts::regularFamily;

void ArtFonts::load() {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A failed load yields no families, which selects the fallback.
    regularFamily = families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first();
}

QFont ArtFonts::font(qreal pixelSize, bool bold) {
    QFont f(bold ? QStringLiteral("DejaVu Sans") : regularFamily);
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
