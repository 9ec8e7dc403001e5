/*
 * Keeps one process-wide translator. text passes each key and its English text through that
 * translator, or returns the English unchanged while none is set.
 */
#include "StoreTexts.h"

namespace StoreTexts {

namespace {
Translator &current() {
    static Translator translator;
    return translator;
}
} // namespace

void setTranslator(Translator translator) {
    current() = std::move(translator);
}

QString text(const char *key, const char *english) {
    const QString englishText = QString::fromUtf8(english);
    return current() ? current()(QString::fromLatin1(key), englishText) : englishText;
}

} // namespace StoreTexts
