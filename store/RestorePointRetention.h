#pragma once

#include <QDateTime>
#include <QList>

// Which restore points to keep: the newest `newestKept`, and besides them the newest point of
// each of the last `monthsKept` calendar months (this month included). Every other point goes.
namespace RestorePointRetention {

constexpr int newestKept = 10;
constexpr int monthsKept = 12;

// Indexes into `created` of the points to delete, for points made at those times.
QList<int> expired(const QList<QDateTime> &created, const QDateTime &now);

} // namespace RestorePointRetention
