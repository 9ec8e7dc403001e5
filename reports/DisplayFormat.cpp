/*
 * Turns field values into text, either through a template pattern or through a type's default
 * display. formatDateTime walks a date pattern run by run and writes each field with appendNumber.
 * formatNumber first reads the whole number pattern into prefix, suffix, digit counts and
 * grouping, then builds the text. format chooses between these by the value's type. It rewrites
 * the date part of a pattern into the language's order only when display conventions are given.
 */
#include "DisplayFormat.h"
#include "WallClock.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

bool isQuote(QChar c) {
    return c == u'\'' || c == u'"';
}

// Pattern letters are ASCII; lowering them needs no Unicode tables.
QChar lowerAscii(QChar c) {
    // Only A to Z change; every other character, letters outside ASCII included, passes through as
    // it is.
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

// Length of the run of `c` starting at `i`.
int runLength(const QString &s, int i, QChar c) {
    int n = 0;
    // Callers pass `c` already lowered, so "MM" and "mm" make one run.
    while (i + n < s.size() && lowerAscii(s.at(i + n)) == c)
        ++n;
    return n;
}

// Appends v with at least `width` digits, without the allocations of a number-to-text call:
// dates and times are written field by field for every row of an export.
void appendNumber(QString &out, int v, int width) {
    char16_t digits[12];
    int n = 0;
    // Negating in unsigned arithmetic keeps the most negative int from overflowing.
    unsigned rest = v < 0 ? 0u - unsigned(v) : unsigned(v);
    do {
        digits[n++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest);
    // Digits are gathered least significant first, so the zero padding goes on the end and the
    // loop below writes them in reverse: 7 with width 2 gives "07".
    while (n < width)
        digits[n++] = u'0';
    if (v < 0)
        out += u'-';
    while (n > 0)
        out += QChar(digits[--n]);
}

QString defaultText(const QVariant &value, const DisplayConventions *shownIn) {
    // Without conventions, the default locale and a day.month.year format are used.
    const QLocale locale = shownIn ? shownIn->locale() : QLocale();
    const QString dateFormat = shownIn ? shownIn->dateFormat() : QStringLiteral("dd.MM.yyyy");
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = WallClock::fields(value.toDateTime());
        // A date-time at exactly midnight is taken as a date alone and shows no time.
        return dt.time() == QTime(0, 0) ? dt.toString(dateFormat)
                                        : dt.toString(dateFormat + QStringLiteral(" HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(dateFormat);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Float: {
        // A single-precision value shows the digits it was stored with, not the noise of its binary form.
        QString text = QString::number(DisplayFormat::floatDecimal(value.toFloat()), 'g',
                                       QLocale::FloatingPointShortest);
        const QString point = locale.decimalPoint();
        // The shortest digits are written with '.', which is then swapped for the locale's decimal
        // point.
        return point == u'.' ? text : text.replace(u'.', point);
    }
    case QMetaType::Double: {
        // Measured values read better without thousands separators ("1400.5", not "1,400.5").
        QLocale ungrouped = locale;
        ungrouped.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits, in 'g' form, so large or tiny values may switch to exponent
        // form.
        return ungrouped.toString(value.toDouble(), 'g', 15);
    }
    case QMetaType::QByteArray:
        // Binary data has no text form.
        return {};
    default:
        return value.toString();
    }
}

// The pattern with its day-month-year part ("dd.mm.yyyy") written in the language's order.
QString localDatePattern(const QString &pattern, const DisplayConventions &conventions) {
    // The language's Qt date format uses the same letters, with M for the month.
    static const QRegularExpression datePart(QStringLiteral("[dD]+[^hHnNsS'\"]*?[mM]+[^hHnNsS'\"]*?[yY]+"));
    // Every date of a report asks with the same pattern: the last answer is kept.
    thread_local QString lastPattern, lastDateFormat, lastLocal;
    // The cache is per thread and answers only when both the pattern and the language's format
    // match the last call.
    if (pattern == lastPattern && conventions.dateFormat() == lastDateFormat)
        return lastLocal;
    QString local = pattern;
    const QRegularExpressionMatch match = datePart.match(pattern);
    // The language's format is lowered into the template letters. "dd.MM.yyyy" becomes
    // "dd.mm.yyyy", and there "mm" is the month because no hour comes before it. Time parts
    // outside the match stay as written.
    if (match.hasMatch())
        local.replace(match.capturedStart(), match.capturedLength(), conventions.dateFormat().toLower());
    lastPattern = pattern;
    lastDateFormat = conventions.dateFormat();
    lastLocal = local;
    return local;
}

} // namespace

namespace DisplayFormat {

double floatDecimal(float value) {
    char digits[32];
    // to_chars without a precision writes the shortest digits that read back as the same float.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    double decimal = value;
    // Parsing those digits as a double gives the decimal they stand for. If parsing fails, the
    // plain widened value stays.
    std::from_chars(digits, end, decimal);
    return decimal;
}

QString formatDateTime(const QDateTime &value, const QString &pattern) {
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    out.reserve(pattern.size() + 4);
    // Decides whether the next m/mm run is minutes: it is set only by an hour run, and any other
    // field clears it.
    bool afterHour = false;
    int i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        const QChar lower = lowerAscii(c);
        if (isQuote(c)) {
            // An unclosed quote takes the rest of the pattern as literal text.
            const int end = pattern.indexOf(c, i + 1);
            const int stop = end < 0 ? pattern.size() : end;
            out += QStringView(pattern).mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const int n = runLength(pattern, i, lower);
        // A run of two or more letters pads to two digits, so "ddd" gives the same as "dd".
        const int width = n >= 2 ? 2 : 1;
        if (lower == u'd') {
            appendNumber(out, date.day(), width);
            afterHour = false;
        } else if (lower == u'm') {
            appendNumber(out, afterHour ? time.minute() : date.month(), width);
            afterHour = false;
        } else if (lower == u'y') {
            // Three or more y letters give the full year, unpadded. Otherwise the last two digits
            // are used: 2024 with "yy" gives "24", and 2005 gives "05".
            appendNumber(out, n >= 3 ? date.year() : date.year() % 100, n >= 3 ? 1 : 2);
            afterHour = false;
        } else if (lower == u'h') {
            appendNumber(out, time.hour(), width);
            afterHour = true;
        } else if (lower == u'n') {
            appendNumber(out, time.minute(), width);
            afterHour = false;
        } else if (lower == u's') {
            appendNumber(out, time.second(), width);
            afterHour = false;
        } else {
            // Any other character, separators included, is copied once for each character of its
            // run.
            for (int k = 0; k < n; ++k)
                out += c;
        }
        i += n;
    }
    return out;
}

QString formatNumber(double value, const QString &pattern, const QLocale &locale) {
    QString prefix, suffix;
    int minInteger = 0, minDecimals = 0, maxDecimals = 0;
    bool grouping = false, seenDigit = false, seenPoint = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Literal text before the first digit placeholder is the prefix, and after it the suffix;
        // a decimal point counts as a digit.
        QString &literal = seenDigit ? suffix : prefix;
        if (isQuote(c)) {
            const int end = pattern.indexOf(c, i + 1);
            const int stop = end < 0 ? pattern.size() : end;
            literal += pattern.mid(i + 1, stop - i - 1);
            // Stops on the closing quote; the loop's ++i steps past it.
            i = stop;
        } else if (c == u'0' || c == u'#') {
            seenDigit = true;
            if (seenPoint) {
                ++maxDecimals;
                if (c == u'0')
                    minDecimals = maxDecimals;
            } else if (c == u'0') {
                ++minInteger;
            }
        } else if (c == u'.' && !seenPoint && (seenDigit || i + 1 < pattern.size())) {
            seenPoint = true;
            seenDigit = true;
        } else if (c == u',' && seenDigit && !seenPoint) {
            grouping = true;
        } else {
            literal += c;
        }
    }
    // Rounds to the most decimals the pattern allows; the sign is added separately.
    QString digits = QString::number(std::fabs(value), 'f', maxDecimals);
    QString integerPart = digits.section(u'.', 0, 0);
    QString fraction = digits.section(u'.', 1, 1);
    // Optional '#' decimals drop their trailing zeros down to the '0' minimum. With "#.0#", 3.1
    // gives "3.10", then "3.1".
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // With no '0' before the point, a zero integer part vanishes: 0.5 with "#.##" gives ".5".
    if (integerPart == QStringLiteral("0") && minInteger == 0)
        integerPart.clear();
    while (integerPart.size() < minInteger)
        integerPart.prepend(u'0');
    if (grouping) {
        // Separators are inserted from the right: "1234567" becomes "1234,567" and then
        // "1,234,567".
        for (int pos = integerPart.size() - 3; pos > 0; pos -= 3)
            integerPart.insert(pos, locale.groupSeparator());
    }
    QString number = integerPart;
    if (!fraction.isEmpty())
        number += locale.decimalPoint() + fraction;
    // A value that rounds to all zeros has no minus sign: -0.001 with "0.00" gives "0.00".
    const bool negative = value < 0 && std::any_of(number.begin(), number.end(),
                                                   [](QChar c) { return c >= u'1' && c <= u'9'; });
    // The minus goes before the prefix: -5 with "'$'0" gives "-$5".
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

QString format(const QVariant &value, const QString &pattern, const DisplayConventions *shownIn) {
    // Null and invalid values show as nothing, whatever the pattern.
    if (value.isNull() || !value.isValid())
        return {};
    if (pattern.isEmpty())
        return defaultText(value, shownIn);
    switch (value.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: {
        const QDateTime dt = WallClock::fields(value.toDateTime());
        // When the value yields no valid date-time, as a time alone does, the time is placed on 30
        // Dec 1899 in UTC so the pattern still has a date to read.
        return formatDateTime(dt.isValid() ? dt : QDateTime(QDate(1899, 12, 30), value.toTime(), Qt::UTC),
                              shownIn ? localDatePattern(pattern, *shownIn) : pattern);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        // Every numeric type is formatted through double.
        return formatNumber(value.toDouble(), pattern, shownIn ? shownIn->locale() : QLocale());
    default:
        return value.toString();
    }
}

} // namespace DisplayFormat
