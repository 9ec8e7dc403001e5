#pragma once

#include <QTableView>

class GridOrder;
class SqlListModel;

// A data grid as the lists use it: whole-row selection that stays visible without focus, titles
// as buttons with an arrow on the ordering column, movable and resizable columns, no editing, and
// the whole text of a cell that does not fit shown as a tooltip.
class KxGrid : public QTableView {
    Q_OBJECT

public:
    explicit KxGrid(const QString &name, QWidget *parent = nullptr);

    void setListModel(SqlListModel *model);
    // Shows the title arrow for `order`, or none when the list is not ordered.
    void showOrder(const GridOrder &order);
    void selectRow(int row);
    // Widens every column whose title (with room for the order arrow) does not fit it.
    void widenColumnsForTitles();
    // The column under the mouse pointer at the last press, as a position in the designed columns.
    int lastPressedColumn() const { return lastPressedColumn_; }

signals:
    void titleClicked(int position);
    // A click on a cell, or Space on the current row's mark.
    void cellClicked(int row, int position);

protected:
    bool viewportEvent(QEvent *event) override;
    // Space ticks or unticks the current row, as a click on its mark does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    int markColumn() const;

    SqlListModel *listModel_ = nullptr;
    int lastPressedColumn_ = -1;
};
