/*
 * A dataset over records held in memory. Each record maps field names to values, the position runs
 * from 0 up to the record count, where eof holds, and display formats are kept by field name.
 */
#pragma once

#include "ReportDataset.h"

#include <QHash>
#include <QVector>

// Records held in memory, for reports made from data that is not in the database.
class MemoryDataset : public ReportDataset {
public:
    using Record = QHash<QString, QVariant>;

    explicit MemoryDataset(QString name)
        : name_(std::move(name)) {}

    void setRecords(QVector<Record> records);
    void setDisplayFormat(const QString &field, const QString &format);

    QString name() const override { return name_; }
    void first() override { position_ = 0; }
    void next() override;
    bool eof() const override { return position_ >= records_.size(); }
    QVariant value(const QString &field) const override;
    // A field with no format set yields an empty string.
    QString displayFormat(const QString &field) const override { return formats_.value(field); }

private:
    QString name_;
    QVector<Record> records_;
    QHash<QString, QString> formats_;
    int position_ = 0;
};
