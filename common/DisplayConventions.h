#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// How dates, times and numbers are shown on screen in one of the program's languages
// (language index 0 English … 5 Russian): the language's own order of day, month and year with
// four-digit years, a 24-hour clock and its decimal separator. English keeps the designed
// "dd.MM.yyyy HH:mm" with a decimal point. Files written for other programs do not use this.
class DisplayConventions {
public:
    DisplayConventions();
    static DisplayConventions forLanguage(int languageIndex);

    const QLocale &locale() const { return locale_; }
    const QString &dateFormat() const { return dateFormat_; }
    QString timeFormat() const { return QStringLiteral("HH:mm"); }
    QString dateTimeFormat() const { return dateFormat_ + QLatin1Char(' ') + timeFormat(); }

    QString date(const QDate &value) const;
    QString dateTime(const QDateTime &value) const;
    // A number with exactly `decimals` digits after the separator, without thousands grouping.
    QString number(double value, int decimals) const;
    // A number with as many digits as it needs.
    QString number(double value) const;

private:
    DisplayConventions(const QLocale &locale, QString dateFormat);

    QLocale locale_;
    QString dateFormat_;
};
