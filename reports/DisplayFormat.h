#pragma once

#include "DisplayConventions.h"

#include <QLocale>
#include <QString>
#include <QVariant>

// Turns field values into report text. Formats use the notation of the templates:
//   date and time: d dd m mm yy yyyy h hh n nn s ss, where m/mm right after an hour means
//   minutes ("dd.mm.yyyy hh:mm"); quoted text is literal;
//   numbers: 0 for a digit that is always shown, # for one shown when significant, "." for the
//   decimal point, "," for thousands grouping, quoted text literal ("#.0'%'").
// An empty format gives the default display of the value's type.
// With `shownIn` the value is shown for a reader of that language: the date part of a pattern in
// the language's order and separators, numbers with its decimal separator. Without it the pattern
// is followed as written, as the files for other programs need.
namespace DisplayFormat {

QString format(const QVariant &value, const QString &pattern, const DisplayConventions *shownIn = nullptr);
QString formatDateTime(const QDateTime &value, const QString &pattern);
QString formatNumber(double value, const QString &pattern, const QLocale &locale = QLocale());
// The decimal a single-precision value stands for: the shortest that reads back as the same
// float (100.1f gives 100.1, not 100.09999847).
double floatDecimal(float value);

} // namespace DisplayFormat
