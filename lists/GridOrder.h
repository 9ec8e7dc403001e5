#pragma once

#include <QString>

// What a list's title buttons remember: the column and direction it was last ordered by with
// success, which the title arrow shows.
class GridOrder {
public:
    // The direction a click on `field` asks for: ascending for another column, otherwise the
    // opposite of the last direction.
    bool nextAscending(const QString &field) const { return field != field_ || !ascending_; }
    void accept(const QString &field, bool ascending) {
        field_ = field;
        ascending_ = ascending;
    }
    bool isSet() const { return !field_.isEmpty(); }
    const QString &field() const { return field_; }
    bool ascending() const { return ascending_; }

    // The text that follows "order by": the field name and " asc " or " desc ".
    static QString orderText(const QString &field, bool ascending) {
        return field + (ascending ? QStringLiteral(" asc ") : QStringLiteral(" desc "));
    }

private:
    QString field_;
    bool ascending_ = true;
};
