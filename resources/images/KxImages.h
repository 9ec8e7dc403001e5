#pragma once

#include <QString>

// Resource paths of the built-in pictures. Language indexes follow the program's language
// table: 0 English, 1 Polish, 2 German, 3 French, 4 Spanish, 5 Russian; anything else counts
// as English. Kind letters: 'C' cows and horses, 'S' sheep and goats, 'P' pigs.
namespace KxImages {

QString banner(int languageIndex, char kind);
QString widePicture(char kind);
QString kindButton(char kind, bool active);
QString flag(const QString &isoCode);
QString contactLogo(int languageIndex);
QString icon(const QString &componentName);

} // namespace KxImages
