#pragma once

#include "DisplayConventions.h"
#include "KeysetReader.h"
#include "ListColumn.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <memory>
#include <unordered_map>

// A read-only list over one table (ListQuery): it counts the rows with one query and reads only
// the windows of rows that are asked for, each continuing from a window already read
// (KeysetReader); a few windows are kept. The designed columns are shown. Mark columns answer
// Qt::CheckStateRole; they are changed only through setValue after the change was stored.
class SqlListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Rows read at a time, and how many such windows are kept.
    static constexpr int windowRows = 64;
    static constexpr int keptWindows = 16;

    SqlListModel(QList<ListColumn> columns, QString keyField, QObject *parent = nullptr);

    // Shows the rows of `query`. On failure the list is left empty and KxError carries the data
    // layer's message.
    void load(QSqlDatabase db, const ListQuery &query);
    void clear();
    // Reads the list again where it is shown: the count, and the rows as they are asked for.
    void refresh();

    const QList<ListColumn> &columns() const { return columns_; }
    // The column position of `field`, or -1 when the list has no such column.
    int columnOf(const QString &field) const;
    int key(int row) const;
    // Finds the row with key `key`, or -1.
    int rowOfKey(int key) const;
    QVariant value(int row, const QString &field) const;
    void setValue(int row, const QString &field, const QVariant &value);
    // Text of a cell as the list shows it.
    QString displayText(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void setTitle(int column, const QString &title);
    // Dates and numbers are shown in these conventions (the chosen language's).
    void setConventions(const DisplayConventions &conventions);

private:
    struct Window {
        std::vector<KeysetReader::Row> rows;
        quint64 used = 0;
    };
    // The row, read with its window when needed; null outside the list or when reading failed.
    const KeysetReader::Row *row(int row) const;
    const Window &window(int index) const;
    std::vector<KeysetReader::Row> readWindow(int index) const;

    QList<ListColumn> columns_;
    QString keyField_;
    std::unique_ptr<KeysetReader> reader_;
    int count_ = 0;
    mutable std::unordered_map<int, Window> windows_;
    mutable quint64 uses_ = 0;
    DisplayConventions conventions_;
};
