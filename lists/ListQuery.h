#pragma once

#include <QString>

// What one list shows: the rows of `table` that match `filterField = filterValue`, ordered by
// `orderField` (under `collation` for a text, none: the column's own order), then by the key
// `idField`, ascending or exactly the reverse. Without an order field the rows go by key alone.
// Nulls come first going up, as the engine places them.
struct ListQuery {
    QString table;
    QString fields = QStringLiteral("*"); // the select list
    QString idField;
    QString filterField;
    int filterValue = 0;
    QString orderField;
    QString collation;
    bool ascending = true;

    bool ordered() const { return !orderField.isEmpty(); }
    // The order expression: the field, collated when it is a text with a collation.
    QString orderExpression() const {
        return collation.isEmpty() ? orderField : orderField + QStringLiteral(" collate ") + collation;
    }
    // The whole list in one statement, as the rows are shown (for comparison in tests).
    QString wholeListText() const {
        const QString direction = ascending ? QStringLiteral(" asc") : QStringLiteral(" desc");
        QString order = idField + direction;
        if (ordered())
            order = orderExpression() + direction + QStringLiteral(", ") + order;
        return QStringLiteral("select %1 from %2 where %3 = %4 order by %5")
            .arg(fields, table, filterField, QString::number(filterValue), order);
    }
};
