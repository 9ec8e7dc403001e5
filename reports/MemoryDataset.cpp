/*
 * Moves a position over the held records. setRecords rewinds it, next stops one past the last
 * record, and there value gives an empty QVariant.
 */
#include "MemoryDataset.h"

void MemoryDataset::setRecords(QVector<Record> records) {
    records_ = std::move(records);
    position_ = 0;
}

void MemoryDataset::setDisplayFormat(const QString &field, const QString &format) {
    formats_.insert(field, format);
}

void MemoryDataset::next() {
    if (position_ < records_.size())
        ++position_;
}

QVariant MemoryDataset::value(const QString &field) const {
    return eof() ? QVariant() : records_.at(position_).value(field);
}
