/*
 * Builds Qt resource paths of the built-in pictures from a language index, a kind letter or a
 * name.
 */
#include "KxImages.h"

namespace {

QString languagePart(int languageIndex) {
    static const char *const parts[] = {"EN", "PL", "DE", "FR", "ES", "RU"};
    // Indexes outside 0 to 5 fall back to English.
    if (languageIndex < 0 || languageIndex > 5)
        languageIndex = 0;
    return QLatin1String(parts[languageIndex]);
}

} // namespace

namespace KxImages {

QString banner(int languageIndex, char kind) {
    // Index 1 with 'S' gives ":/images/banners/imgPL_S.jpg".
    return QStringLiteral(":/images/banners/img%1_%2.jpg").arg(languagePart(languageIndex), QChar(kind));
}

QString widePicture(char kind) {
    // The kind letter appears twice, so 'C' gives "ImgCC.jpg".
    return QStringLiteral(":/images/wide/Img%1%1.jpg").arg(QChar(kind));
}

QString kindButton(char kind, bool active) {
    // An active button has no suffix and an inactive one has a T, so 'P' gives "JvBitB_P.png" or
    // "JvBitB_PT.png".
    return QStringLiteral(":/images/kinds/JvBitB_%1%2.png")
        .arg(QChar(kind), active ? QString() : QStringLiteral("T"));
}

QString flag(const QString &isoCode) {
    return QStringLiteral(":/images/flags/%1.png").arg(isoCode);
}

QString contactLogo(int languageIndex) {
    return QStringLiteral(":/images/contact/img%1.png").arg(languagePart(languageIndex));
}

QString icon(const QString &componentName) {
    return QStringLiteral(":/images/icons/%1.png").arg(componentName);
}

} // namespace KxImages
