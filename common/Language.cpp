/*
 * Answers each per-language question by looking the language up in one table. The table holds each
 * language's ISO code, file name, collation, ICU locale, Qt locale and stored number. Lookups by
 * language fall back to the English row; lookups by stored number or ISO code search the same rows
 * and return nothing when none matches.
 */
#include "Language.h"

namespace {

struct LanguageRow {
    Language language;
    int storedNumber;
    const char *isoCode;
    const char *fileName;
    const char *collationName;
    const char *collationLocale;
    QLocale::Language qtLanguage;
    QLocale::Territory qtTerritory;
};

// The language table, one row per language in the order of Languages::all().
const LanguageRow table[] = {
    {Language::English, 0, "en", "", "KX_ORDER_EN", "en_GB", QLocale::English, QLocale::UnitedKingdom},
    {Language::Polish, 1, "pl", "1-polski.lng", "KX_ORDER_PL", "pl_PL", QLocale::Polish, QLocale::Poland},
    {Language::German, 2, "de", "2-deutsch.lng", "KX_ORDER_DE", "de_DE", QLocale::German, QLocale::Germany},
    {Language::French, 3, "fr", "3-francais.lng", "KX_ORDER_FR", "fr_FR", QLocale::French, QLocale::France},
    {Language::Spanish, 4, "es", "4-espanol.lng", "KX_ORDER_ES", "es_ES", QLocale::Spanish, QLocale::Spain},
    {Language::Russian, 5, "ru", "5-russkij.lng", "KX_ORDER_RU", "ru_RU", QLocale::Russian, QLocale::Russia},
};

// A linear scan over six rows; a value outside the enum gets the English row, so every getter
// reads a real table row without a check.
const LanguageRow &row(Language language) {
    for (const LanguageRow &r : table) {
        if (r.language == language)
            return r;
    }
    return table[0];
}

} // namespace

namespace Languages {

const std::array<Language, 6> &all() {
    static const std::array<Language, 6> languages = {Language::English, Language::Polish,
                                                      Language::German,  Language::French,
                                                      Language::Spanish, Language::Russian};
    return languages;
}

QString isoCode(Language language) {
    return QString::fromLatin1(row(language).isoCode);
}

QString fileName(Language language) {
    return QString::fromLatin1(row(language).fileName);
}

QString collationName(Language language) {
    return QString::fromLatin1(row(language).collationName);
}

QString collationLocale(Language language) {
    return QString::fromLatin1(row(language).collationLocale);
}

QLocale locale(Language language) {
    const LanguageRow &r = row(language);
    return QLocale(r.qtLanguage, r.qtTerritory);
}

int storedNumber(Language language) {
    return row(language).storedNumber;
}

// Stored numbers equal positions 0 to 5, but the search goes by the table's column, so 6 or -1
// gives nothing rather than indexing past the table.
std::optional<Language> fromStoredNumber(int number) {
    for (const LanguageRow &r : table) {
        if (r.storedNumber == number)
            return r.language;
    }
    return std::nullopt;
}

// The match is exact and case-sensitive: "pl" finds Polish, "PL" or " pl" does not.
std::optional<Language> fromIsoCode(const QString &isoCode) {
    for (const LanguageRow &r : table) {
        if (isoCode == QLatin1String(r.isoCode))
            return r.language;
    }
    return std::nullopt;
}

} // namespace Languages
