#pragma once

#include "ListQuery.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVector>
#include <vector>

// Reads a list's rows a window at a time, in the list's order (ListQuery), without reading the
// rows before them: each window continues from a row already read (its order value and key), the
// engine walking an index of the order field. Rows whose order values are equal go by key; which
// values are equal is the engine's judgement (a collation may call different texts equal).
// Failures throw KxError.
class KeysetReader {
public:
    using Row = QVector<QVariant>;

    KeysetReader(QSqlDatabase db, ListQuery query);

    const ListQuery &query() const { return query_; }
    // The field names of a row, upper case, in row order (known after the first read).
    const QSqlRecord &columns() const { return columns_; }
    int fieldIndex(const QString &field) const { return columns_.indexOf(field); }

    int count();
    // Up to `n` rows shown after `after` (from the first row when null), in the shown order.
    std::vector<Row> following(const Row *after, int n);
    // Up to `n` rows shown before `before` (from the last row when null), in the shown order.
    std::vector<Row> preceding(const Row *before, int n);
    // The row shown at `position` of `total` (count()), found by counting and an index walk from
    // the nearer end, not by reading the rows before it; empty when there is none.
    Row rowAt(int position, int total);
    // Where the row with key `id` is shown among `total`, -1 when the list does not hold it.
    int positionOf(int id, int total);

private:
    std::vector<Row> walk(bool up, const Row *cursor, int n);
    std::vector<Row> select(const QString &condition, const QVariantList &values, const QString &order,
                            int first, int skip = 0);
    int countWhere(const QString &condition, const QVariantList &values);
    // Splits rows read in the order field's order into runs of equal order values.
    std::vector<std::vector<Row>> groups(std::vector<Row> rows);
    std::vector<bool> textsEqual(const std::vector<std::pair<QVariant, QVariant>> &pairs);
    QVariant orderValue(const Row &row) const;
    QVariant id(const Row &row) const;
    QString idOrder(bool up) const;
    QString keyOrder(bool up) const;

    QSqlDatabase db_;
    ListQuery query_;
    QSqlRecord columns_;
    int orderIndex_ = -1;
    int idIndex_ = -1;
    bool textOrder_ = false;
};
