#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <optional>

// The program's six languages. Everything that differs by language (banner and logo pictures,
// report templates, web site, code page of the text export, list order) is keyed by this type.
// The language table (Language.cpp) gives each its ISO code, its language file, its collation and
// its Qt locale, and the number it is stored as.
enum class Language { English, Polish, German, French, Spanish, Russian };

namespace Languages {

// Every language, in the order of the language selector with the shipped files.
const std::array<Language, 6> &all();

// "en", "pl", "de", "fr", "es", "ru".
QString isoCode(Language language);
// The language file in the program's folder ("1-polski.lng"); empty for English, which is built in.
QString fileName(Language language);
// The collation that orders names and comments by the language's alphabet ("KX_ORDER_PL"), and the
// ICU locale it is made from ("pl_PL").
QString collationName(Language language);
QString collationLocale(Language language);
// The Qt locale of the language's country (month names, decimal separator, date order).
QLocale locale(Language language);

// The number KONFIGURACJA.LANG holds for the language: 0 English … 5 Russian, the positions the
// selector gave the shipped language files when the number was a position in its list.
int storedNumber(Language language);
// The language a stored number names; nothing for a number outside the table (null counts as 0).
std::optional<Language> fromStoredNumber(int number);
// The language of an ISO code; nothing for a code outside the table.
std::optional<Language> fromIsoCode(const QString &isoCode);

} // namespace Languages
