#include "SqlQueryDataset.h"

#include "SinglePrecision.h"
#include "SqlRun.h"

#include <QSqlQuery>
#include <QSqlRecord>

void SqlQueryDataset::first() {
    // The owner may have run the query again since the last pass; read its columns afresh.
    columns_.clear();
    if (!query_.isActive())
        return;
    // A forward-only query cannot go back: it stands on its first row right after it ran, and
    // once past it, it is run again.
    if (query_.isForwardOnly()) {
        if (query_.at() == 0)
            return;
        if (query_.at() != QSql::BeforeFirstRow)
            SqlRun::exec(query_);
    }
    query_.first();
}

void SqlQueryDataset::next() {
    if (query_.isValid())
        query_.next();
}

bool SqlQueryDataset::eof() const {
    return !query_.isActive() || !query_.isValid();
}

QVariant SqlQueryDataset::value(const QString &field) const {
    const Column found = eof() ? Column() : column(field);
    if (found.index < 0)
        return {};
    const QVariant value = query_.value(found.index);
    return found.singlePrecision ? SinglePrecision::asStored(value) : value;
}

SqlQueryDataset::Column SqlQueryDataset::column(const QString &field) const {
    for (const auto &[name, known] : columns_)
        if (name == field)
            return known;
    const QSqlRecord record = query_.record();
    Column column{record.indexOf(field), false};
    if (column.index >= 0)
        column.singlePrecision = SinglePrecision::isColumn(record.field(column.index));
    columns_.emplace_back(field, column);
    return column;
}
