#include "SqlListModel.h"

#include "SqlRun.h"
#include "WallClock.h"

#include <QDateTime>
#include <QFont>
#include <QSqlQuery>
#include <QSqlRecord>

SqlListModel::SqlListModel(QList<ListColumn> columns, QString keyField, QObject *parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns))
    , keyField_(std::move(keyField)) {}

void SqlListModel::load(QSqlDatabase db, const QString &text, const QString &parameter, int value) {
    beginResetModel();
    rows_.clear();
    fieldIndex_.clear();
    try {
        // A reload is where the program connects again after the server was away.
        SqlRun::ensureConnected(db);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        SqlRun::prepare(query, text);
        query.bindValue(parameter, value);
        SqlRun::exec(query);
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            fieldIndex_.insert(record.fieldName(i).toUpper(), i);
        while (query.next()) {
            QVector<QVariant> row(record.count());
            for (int i = 0; i < record.count(); ++i)
                row[i] = query.value(i);
            rows_.push_back(std::move(row));
        }
        query.finish();
    } catch (...) {
        rows_.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

void SqlListModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int SqlListModel::columnOf(const QString &field) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == field)
            return i;
    return -1;
}

int SqlListModel::key(int row) const {
    return value(row, keyField_).toInt();
}

int SqlListModel::rowOfKey(int key) const {
    for (int row = 0; row < rows_.size(); ++row)
        if (this->key(row) == key)
            return row;
    return -1;
}

QVariant SqlListModel::value(int row, const QString &field) const {
    const auto it = fieldIndex_.constFind(field.toUpper());
    if (row < 0 || row >= rows_.size() || it == fieldIndex_.constEnd())
        return {};
    return rows_[row][*it];
}

void SqlListModel::setValue(int row, const QString &field, const QVariant &value) {
    const auto it = fieldIndex_.constFind(field.toUpper());
    if (row < 0 || row >= rows_.size() || it == fieldIndex_.constEnd())
        return;
    rows_[row][*it] = value;
    const int column = columnOf(field.toUpper());
    if (column >= 0)
        emit dataChanged(index(row, column), index(row, column));
}

QString SqlListModel::displayText(int row, int column) const {
    const ListColumn &c = columns_[column];
    const QVariant v = value(row, c.field);
    if (v.isNull() || c.mark)
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return conventions_.dateTime(WallClock::fields(v.toDateTime()));
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return conventions_.number(v.toDouble(), 1);
    return v.toString();
}

int SqlListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int SqlListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant SqlListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size())
        return {};
    const ListColumn &c = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return displayText(index.row(), index.column());
    case Qt::CheckStateRole: {
        if (!c.mark)
            return {};
        const QVariant v = value(index.row(), c.field);
        if (v.isNull())
            return {};
        return v.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
        return int(c.alignment);
    case Qt::FontRole: {
        QFont font;
        font.setPixelSize(c.fontPixels);
        return font;
    }
    default:
        return {};
    }
}

QVariant SqlListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[section].title;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags SqlListModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void SqlListModel::setTitle(int column, const QString &title) {
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void SqlListModel::setConventions(const DisplayConventions &conventions) {
    conventions_ = conventions;
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, int(columns_.size()) - 1));
}
