#include "SqlQueryDataset.h"

#include <QSqlQuery>
#include <QSqlRecord>

void SqlQueryDataset::first() {
    // The owner may have run the query again since the last pass; read its columns afresh.
    columns_.clear();
    if (query_.isActive())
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
    const int index = eof() ? -1 : column(field);
    return index < 0 ? QVariant() : query_.value(index);
}

int SqlQueryDataset::column(const QString &field) const {
    auto found = columns_.constFind(field);
    if (found != columns_.constEnd())
        return *found;
    const int index = query_.record().indexOf(field);
    columns_.insert(field, index);
    return index;
}
