/*
 * Turns the language engine's ISO codes into the fixed index that chooses language-specific
 * resources, either from an item position or from the selector's current item.
 */
#include "LanguageIndex.h"

#include "LangFlagsCombo.h"
#include "LanguageEngine.h"

int languageIndexOfIso(const QString &isoCode) {
    static const char *const codes[] = {"en", "pl", "de", "fr", "es", "ru"};
    // A code's position in codes is its LanguageIndex value, so the two orders must match.
    for (int i = 0; i < 6; ++i) {
        if (isoCode == QLatin1String(codes[i]))
            return i;
    }
    return LangEnglish;
}

int GetActLangNbr(int itemIndex, const LanguageEngine &engine) {
    return languageIndexOfIso(engine.isoCode(itemIndex));
}

int GetActLangNbr(const LangFlagsCombo &combo) {
    return GetActLangNbr(combo.currentIndex(), combo.engine());
}
