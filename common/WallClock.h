#pragma once

#include <QDateTime>
#include <QVariant>

// The device records wall-clock time without a zone, and the database keeps it so. Read back
// through the database driver it comes as a local date and time, which is invalid inside a
// daylight-saving gap (its fields survive); these helpers carry such values as UTC with the
// same fields, which no daylight-saving rule moves or voids.
namespace WallClock {

// The same date and time fields in UTC; invalid when the date is.
inline QDateTime fields(const QDateTime &value) {
    if (!value.date().isValid())
        return {};
    return QDateTime(value.date(), value.time(), Qt::UTC);
}

// A database value: a date and time keeps its fields as above; anything else comes back as is.
inline QVariant fromStored(const QVariant &value) {
    if (value.typeId() != QMetaType::QDateTime || value.isNull())
        return value;
    return QVariant(fields(value.toDateTime()));
}

} // namespace WallClock
