/*
 * Chooses the restore points to delete. It ranks them newest first and keeps the first newestKept
 * of them, plus the first point met in each month that is less than monthsKept months before the
 * current local month.
 */
#include "RestorePointRetention.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace RestorePointRetention {

namespace {
int monthNumber(const QDate &date) {
    // This gives a running month count, so the last month of one year and the first month of the
    // next differ by 1.
    return date.year() * 12 + date.month() - 1;
}
} // namespace

QList<int> expired(const QList<QDateTime> &created, const QDateTime &now) {
    QList<int> newestFirst(created.size());
    std::iota(newestFirst.begin(), newestFirst.end(), 0);
    // The stable sort keeps equal times in their given order. Because the walk below goes newest
    // first, the first point seen in a month is that month's newest.
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [&](int a, int b) { return created[a] > created[b]; });

    const int thisMonth = monthNumber(now.toLocalTime().date());
    QList<bool> keep(created.size(), false);
    QHash<int, bool> monthTaken;
    for (int rank = 0; rank < newestFirst.size(); ++rank) {
        const int i = newestFirst[rank];
        const int month = monthNumber(created[i].toLocalTime().date());
        // This month gives a difference of 0 and is kept. Eleven months back gives 11 and is kept,
        // while twelve months back gives 12 and is not.
        const bool withinYear = thisMonth - month < monthsKept;
        if (rank < newestKept)
            keep[i] = true;
        if (withinYear && !monthTaken.contains(month)) {
            monthTaken.insert(month, true);
            keep[i] = true;
        }
    }
    QList<int> result;
    for (int i = 0; i < created.size(); ++i)
        if (!keep[i])
            result << i;
    return result;
}

} // namespace RestorePointRetention
