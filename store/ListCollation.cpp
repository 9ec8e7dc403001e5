/*
 * Maps a language index to a collation name and the ICU locale it is built from. It also writes
 * the statement that creates that collation with numeric sorting on.
 */
#include "ListCollation.h"

namespace {

struct Definition {
    const char *name;
    const char *locale;
};

// ICU locales in language index order.
const Definition definitions[ListCollation::count] = {
    {"KX_ORDER_EN", "en_GB"}, {"KX_ORDER_PL", "pl_PL"}, {"KX_ORDER_DE", "de_DE"},
    {"KX_ORDER_FR", "fr_FR"}, {"KX_ORDER_ES", "es_ES"}, {"KX_ORDER_RU", "ru_RU"},
};

const Definition &definition(int languageIndex) {
    // An index outside 0 to count-1 falls back to entry 0, so both -1 and 6 give the English
    // collation.
    return definitions[languageIndex >= 0 && languageIndex < ListCollation::count ? languageIndex : 0];
}

} // namespace

namespace ListCollation {

QString name(int languageIndex) {
    return QString::fromLatin1(definition(languageIndex).name);
}

QString createStatement(int languageIndex) {
    const Definition &d = definition(languageIndex);
    return QStringLiteral("create collation %1 for UTF8 from UNICODE 'LOCALE=%2;NUMERIC-SORT=1'")
        .arg(QString::fromLatin1(d.name), QString::fromLatin1(d.locale));
}

} // namespace ListCollation
