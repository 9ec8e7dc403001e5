#pragma once

#include "GridOrder.h"
#include "ListDataChanges.h"
#include "SqlListModel.h"

#include <QObject>
#include <QSqlDatabase>
#include <array>

class DeviceTable;

// The two linked lists and their rules, without widgets: loading and reloading with remembered
// orders, the result list following the current object, ordering by title clicks, mark-all and
// single mark toggles. The order texts and mark-all switches live in the main window's fields and
// are passed in by reference.
class ListsController : public QObject {
    Q_OBJECT

public:
    enum class CellAction { None, ToggledMark, EditDescription, EditComment };

    ListsController(QSqlDatabase db, DeviceTable &devices, std::array<QString, 4> &lastSortString,
                    bool &flSelectOT, bool &flSelectWT, QObject *parent = nullptr);

    SqlListModel *objects() { return &objects_; }
    SqlListModel *results() { return &results_; }
    int currentObjectRow() const { return currentObject_; }
    int currentResultRow() const { return currentResult_; }
    // IDOB of the current object, 0 when the object list is empty.
    int currentObjectId() const;
    int currentResultId() const;
    const GridOrder &objectOrder() const { return objectOrder_; }
    // The object list's ORDER BY text as the list is queried with it (empty when unordered).
    QString objectListOrder() const;
    const GridOrder &resultOrder() const { return resultOrder_; }

    // Names and comments are ordered by this collation (ListCollation); a change reloads a list
    // that is ordered by such a column.
    void setTextCollation(const QString &collation);
    const QString &textCollation() const { return collation_; }

    void reloadObjects(const QString &order);
    void reloadResults(const QString &order);
    // Reads the rows on screen again (after a change of marks), keeping the orders and the
    // current rows.
    void refreshRows();
    // Makes `row` the current object; a change of object reloads its results.
    void setCurrentObjectRow(int row);
    void setCurrentResultRow(int row);

    // Ordering asked for by a title click: declined (false) for the mark column and for a field
    // the list does not show; otherwise the list is reloaded in that order.
    bool userSortObjects(const QString &field, bool ascending);
    bool userSortResults(const QString &field, bool ascending);
    // A click on the title at `position`: ordering, then mark-all for the mark column.
    void objectTitleClicked(int position);
    void resultTitleClicked(int position);
    // A click on a cell: toggles a mark (committed at once) or names the editor to open.
    CellAction objectCellClicked(int row, int column);
    CellAction resultCellClicked(int row, int column);

signals:
    void objectsReloaded();
    void resultsReloaded();
    void currentObjectChanged(int row);
    void currentResultChanged(int row);

private:
    void titleClicked(SqlListModel &model, GridOrder &order, int position, bool objectsList);
    bool userSort(SqlListModel &model, const QString &field, bool ascending, bool objectsList);
    bool toggleMark(SqlListModel &model, int row, const QString &field, bool objectsList);
    bool orderedByText(const SqlListModel &model, const QString &order) const;
    ListQuery listQuery(const SqlListModel &model, const QString &order) const;

    QSqlDatabase db_;
    DeviceTable &devices_;
    std::array<QString, 4> &lastSortString_;
    bool &flSelectOT_;
    bool &flSelectWT_;
    ListDataChanges changes_;
    SqlListModel objects_;
    SqlListModel results_;
    GridOrder objectOrder_;
    GridOrder resultOrder_;
    int currentObject_ = -1;
    int currentResult_ = -1;
    QString collation_;
};
