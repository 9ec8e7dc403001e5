#pragma once

#include "DisplayConventions.h"
#include "ListColumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlDatabase>
#include <QVector>

// A read-only list over one query: every field of every row is kept, the designed columns are
// shown. Mark columns answer Qt::CheckStateRole; they are changed only through setValue after the
// change was stored.
class SqlListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    SqlListModel(QList<ListColumn> columns, QString keyField, QObject *parent = nullptr);

    // Runs `text` with one integer parameter and shows its rows. On failure the list is left
    // empty and KxError carries the data layer's message.
    void load(QSqlDatabase db, const QString &text, const QString &parameter, int value);
    void clear();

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
    QList<ListColumn> columns_;
    QString keyField_;
    QHash<QString, int> fieldIndex_;
    QVector<QVector<QVariant>> rows_;
    DisplayConventions conventions_;
};
