#pragma once

#include <QSqlField>
#include <QVariant>

// The database driver hands a single-precision (FLOAT) column over as a double; given as a float
// it keeps the digits it was stored with (100.1, not 100.099998474121).
namespace SinglePrecision {

bool isColumn(const QSqlField &field);
// The driver's value as a float, null staying null.
QVariant asStored(const QVariant &value);

} // namespace SinglePrecision
