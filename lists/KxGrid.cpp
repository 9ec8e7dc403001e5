/*
 * Sets up a QTableView for the lists and passes list-specific events back out. Title clicks and
 * cell clicks are re-emitted as signals with model positions, Space on the current row becomes a
 * click on the mark column, and the tooltip shows a cell's whole text when it is cut off. The
 * SqlListModel given to setListModel supplies column widths, mark columns and the column that
 * carries the order arrow.
 */
#include "KxGrid.h"

#include "GridOrder.h"
#include "MarkDelegate.h"
#include "SqlListModel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QToolTip>

namespace {
// Pixel sizes of rows and titles; textMargin is the room added to a text's width before it counts
// as not fitting its cell.
constexpr int gridRowHeight = 27;
constexpr int titleHeight = 23;
constexpr int textMargin = 6;
} // namespace

KxGrid::KxGrid(const QString &name, QWidget *parent)
    : QTableView(parent) {
    setObjectName(name);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(gridRowHeight);

    QHeaderView *titles = horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setFixedHeight(titleHeight);
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setSortIndicatorShown(false);
    titles->setStretchLastSection(false);
    QFont titleFont = titles->font();
    titleFont.setPixelSize(16);
    titles->setFont(titleFont);
    connect(titles, &QHeaderView::sectionClicked, this, &KxGrid::titleClicked);

    // The selected row stays visible when the grid has no focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);

    connect(this, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit cellClicked(index.row(), index.column());
    });
}

void KxGrid::setListModel(SqlListModel *model) {
    listModel_ = model;
    setModel(model);
    // Widths and mark delegates come from the model's designed columns, by index; a null model
    // only detaches the grid.
    for (int i = 0; model && i < model->columns().size(); ++i) {
        setColumnWidth(i, model->columns()[i].width);
        if (model->columns()[i].mark)
            setItemDelegateForColumn(i, new MarkDelegate(this));
    }
}

void KxGrid::showOrder(const GridOrder &order) {
    QHeaderView *titles = horizontalHeader();
    // A field the model does not show gives -1, which hides the arrow.
    const int column = listModel_ && order.isSet() ? listModel_->columnOf(order.field()) : -1;
    titles->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        titles->setSortIndicator(column, order.ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void KxGrid::selectRow(int row) {
    // A row outside the model clears the selection instead of selecting.
    if (!model() || row < 0 || row >= model()->rowCount()) {
        clearSelection();
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

bool KxGrid::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress)
        lastPressedColumn_ = columnAt(static_cast<QMouseEvent *>(event)->position().toPoint().x());
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
        if (!text.isEmpty()) {
            QFont font = index.data(Qt::FontRole).value<QFont>();
            const int needed = QFontMetrics(font).horizontalAdvance(text) + textMargin;
            // Example: a text 120 pixels wide needs 126, so a 125-pixel cell shows the tooltip and
            // a 126-pixel cell does not.
            if (needed > visualRect(index).width()) {
                QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
                return true;
            }
        }
        // A text that fits, or an empty cell, hides any tooltip; returning true keeps the table's
        // own tooltip from appearing.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QTableView::viewportEvent(event);
}

int KxGrid::markColumn() const {
    for (int i = 0; listModel_ && i < listModel_->columns().size(); ++i)
        if (listModel_->columns()[i].mark)
            return i;
    return -1;
}

void KxGrid::keyPressEvent(QKeyEvent *event) {
    // Only an unmodified Space with a current row and a mark column is taken here; every other key
    // goes to the table.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        const QModelIndex current = currentIndex();
        const int mark = markColumn();
        if (current.isValid() && mark >= 0) {
            emit cellClicked(current.row(), mark);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void KxGrid::widenColumnsForTitles() {
    if (!model())
        return;
    QHeaderView *titles = horizontalHeader();
    const QFontMetrics metrics(titles->font());
    const int margin = titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles);
    // The arrow needs the style's mark size plus one more margin; columns are only widened, never
    // narrowed.
    const int arrow = titles->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, titles) + margin;
    for (int column = 0; column < model()->columnCount(); ++column) {
        const QString title = model()->headerData(column, Qt::Horizontal).toString();
        const int needed = metrics.horizontalAdvance(title) + 2 * margin + arrow;
        if (columnWidth(column) < needed)
            setColumnWidth(column, needed);
    }
}
