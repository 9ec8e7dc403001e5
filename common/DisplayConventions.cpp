/*
 * Builds the shown date and number formats for a language index. English and any index outside 1
 * to 5 get the fixed "dd.MM.yyyy" with the English locale. The others take their locale's short
 * date, widened to two-digit day and month and a four-digit year. Every locale drops thousands
 * grouping, and each formatter goes through the stored locale and format.
 */
#include "DisplayConventions.h"

#include <QRegularExpression>
#include <array>

namespace {

const std::array<QLocale, 6> &languageLocales() {
    static const std::array<QLocale, 6> locales = {
        QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::Polish, QLocale::Poland),
        QLocale(QLocale::German, QLocale::Germany),        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Spanish, QLocale::Spain),         QLocale(QLocale::Russian, QLocale::Russia),
    };
    return locales;
}

// The locale's short numeric date with two-digit day and month and a four-digit year
// ("d/M/yy" becomes "dd/MM/yyyy").
QString fullNumericDate(const QLocale &locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Each replacement swallows the whole run, so "d" and "dd" both become "dd", and "yy" becomes
    // "yyyy": "d.M.yy" turns into "dd.MM.yyyy".
    format.replace(QRegularExpression(QStringLiteral("d+")), QStringLiteral("dd"));
    format.replace(QRegularExpression(QStringLiteral("M+")), QStringLiteral("MM"));
    format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    return format;
}

QLocale withoutGrouping(QLocale locale) {
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

DisplayConventions::DisplayConventions()
    : DisplayConventions(forLanguage(0)) {}

DisplayConventions::DisplayConventions(const QLocale &locale, QString dateFormat)
    : locale_(withoutGrouping(locale))
    , dateFormat_(std::move(dateFormat)) {}

DisplayConventions DisplayConventions::forLanguage(int languageIndex) {
    // Index 0 lands here as well as out-of-range ones, so English keeps its fixed format rather
    // than its locale's.
    if (languageIndex <= 0 || languageIndex >= int(languageLocales().size()))
        return DisplayConventions(languageLocales()[0], QStringLiteral("dd.MM.yyyy"));
    const QLocale &locale = languageLocales()[languageIndex];
    return DisplayConventions(locale, fullNumericDate(locale));
}

QString DisplayConventions::date(const QDate &value) const {
    return locale_.toString(value, dateFormat_);
}

QString DisplayConventions::dateTime(const QDateTime &value) const {
    return locale_.toString(value, dateTimeFormat());
}

QString DisplayConventions::number(double value, int decimals) const {
    return locale_.toString(value, 'f', decimals);
}

QString DisplayConventions::number(double value) const {
    // The shortest digits that read back as the same double, with the locale's separator: 2.5
    // shows as "2,5" in Polish.
    return locale_.toString(value, 'g', QLocale::FloatingPointShortest);
}
