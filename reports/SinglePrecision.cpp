#include "SinglePrecision.h"

namespace {

// The Firebird SQL type code of a FLOAT column; the driver reports it with the lowest bit set
// when the column may be null.
constexpr int firebirdFloat = 482;

} // namespace

namespace SinglePrecision {

bool isColumn(const QSqlField &field) {
    return (field.typeID() & ~1) == firebirdFloat;
}

QVariant asStored(const QVariant &value) {
    return value.isNull() ? QVariant(QMetaType(QMetaType::Float)) : QVariant(value.toFloat());
}

} // namespace SinglePrecision
