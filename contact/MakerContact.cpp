/*
 * Maps a language index to the maker's web site and builds a mail link from the e-mail address.
 */
#include "MakerContact.h"

namespace MakerContact {

QString webSite(int languageIndex) {
    static const char *const sites[] = {
        "https://www.korvat.example/",    "https://www.korvat-polska.example/",
        "https://www.korvat.example/de/", "https://www.korvat.example/fr/",
        "https://www.korvat.example/es/", "https://www.korvat.example/ru/",
    };
    // Out-of-range indices fall back to the first entry, so 9 or -1 give the site for index 0.
    if (languageIndex < 0 || languageIndex > 5)
        languageIndex = 0;
    return QString::fromLatin1(sites[languageIndex]);
}

QString mailLink() {
    return QStringLiteral("mailto:") + email;
}

} // namespace MakerContact
