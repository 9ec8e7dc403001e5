#pragma once

#include "ReportDataset.h"

#include <QHash>
#include <vector>

class QSqlQuery;

// A report dataset over a query that its owner opens and closes; the dataset only moves through
// the rows the query holds. A forward-only query (cheaper for long result sets) is run again
// when first() has to go back.
// Single-precision (FLOAT) fields are given as float, not as the double the driver reads.
class SqlQueryDataset : public ReportDataset {
public:
    SqlQueryDataset(QString name, QSqlQuery &query)
        : name_(std::move(name))
        , query_(query) {}

    void setDisplayFormat(const QString &field, const QString &format) { formats_.insert(field, format); }

    QString name() const override { return name_; }
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &field) const override;
    QString displayFormat(const QString &field) const override { return formats_.value(field); }

private:
    struct Column {
        int index = -1;
        bool singlePrecision = false;
    };
    Column column(const QString &field) const;

    QString name_;
    QSqlQuery &query_;
    QHash<QString, QString> formats_;
    // A report reads a handful of fields per row: a short list compares faster than a hash.
    mutable std::vector<std::pair<QString, Column>> columns_;
};
