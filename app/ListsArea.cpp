/*
 * Builds the splitter that holds the object grid and the result grid, each in a panel under its
 * own toolbar, and ties both grids to a ListsController once showLists is called. Clicks on cells
 * and titles go from the grids through this class to the controller, which decides what they mean;
 * this class then triggers an edit action or redraws the order marks. The controller is held in a
 * QPointer, so the handlers, translateTitles and setConventions return early while no lists are
 * shown. saveLayout and applyLayout carry the splitter width and each column's width and visual
 * position to and from a StoredLayout.
 */
#include "ListsArea.h"

#include "DisplayConventions.h"
#include "KxGrid.h"
#include "LanguageEngine.h"
#include "ListsController.h"
#include "StoredLayout.h"

#include <QAction>
#include <QHeaderView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Starting width of the object panel in pixels; the result panel gets the rest, e.g. for a
// designed width of 1400: 1400 - 496 - 7 = 897.
constexpr int leftPanelWidth = 496;
// Also subtracted wherever the two sizes are computed, so the panes plus the handle add up to the
// width asked for.
constexpr int splitterHandle = 7;

} // namespace

ListsArea::ListsArea(const Actions &actions, int designedWidth, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
    , objectGrid_(new KxGrid("JvDBUGTempObjects"))
    , resultGrid_(new KxGrid("JvDBUGTemp_details"))
    , editDescription_(actions.editDescription)
    , editComment_(actions.editComment) {
    setObjectName("Splitter1");
    setHandleWidth(splitterHandle);
    setChildrenCollapsible(false);
    objectGrid_->setAccessibleName("Objects");
    resultGrid_->setAccessibleName("Results");
    // A panel becomes a pane of the splitter by being created as its child, in creation order, so
    // Panel3 is the left one. Only the object panel is kept, because saveLayout reads its width as
    // the left size.
    objectPanel_ = panel("Panel3", {actions.deleteObject, actions.editDescription}, objectGrid_);
    panel("Panel4", {actions.deleteResults, actions.editComment, actions.database}, resultGrid_);
    // The sizes follow the pane order set just above: objects first, results second.
    setSizes({leftPanelWidth, designedWidth - leftPanelWidth - splitterHandle});

    // With ActionsContextMenu the right-click menu lists the widget's actions in the order they
    // are added.
    objectGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    objectGrid_->addAction(actions.editDescription);
    objectGrid_->addAction(actions.chart);
    resultGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    resultGrid_->addAction(actions.editComment);
    // The separator belongs to the splitter, and it parts comment editing from deletion in the
    // result menu.
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    resultGrid_->addAction(separator);
    resultGrid_->addAction(actions.deleteResults);

    // Clicks go through the public handlers, so the lists_ and readOnly_ checks apply to them all.
    connect(objectGrid_, &KxGrid::cellClicked, this, &ListsArea::objectCellClicked);
    connect(resultGrid_, &KxGrid::cellClicked, this, &ListsArea::resultCellClicked);
    connect(objectGrid_, &KxGrid::titleClicked, this, &ListsArea::objectTitleClicked);
    connect(resultGrid_, &KxGrid::titleClicked, this, &ListsArea::resultTitleClicked);
}

// Makes a zero-margin box with the toolbar on top and the grid under it taking all extra height
// (stretch 1). The grid is moved into the box, which owns it from then on.
QWidget *ListsArea::panel(const QString &name, const QList<QAction *> &actions, KxGrid *grid) {
    auto *box = new QWidget(this);
    box->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(box);
    bar->setObjectName(name + "ToolBar");
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(24, 24));
    for (QAction *a : actions)
        bar->addAction(a);
    layout->addWidget(bar);
    grid->setParent(box);
    layout->addWidget(grid, 1);
    return box;
}

// The controller is the sender or the context of every connection made here, so they end when it
// is destroyed.
void ListsArea::showLists(ListsController &lists) {
    lists_ = &lists;
    objectGrid_->setListModel(lists.objects());
    resultGrid_->setListModel(lists.results());
    // Controller to grid: a new current row moves the grid's selection; the grid-to-controller
    // direction follows below.
    connect(&lists, &ListsController::currentObjectChanged, objectGrid_, &KxGrid::selectRow);
    connect(&lists, &ListsController::currentResultChanged, resultGrid_, &KxGrid::selectRow);
    connect(&lists, &ListsController::objectsReloaded, this,
            [this, &lists] { objectGrid_->showOrder(lists.objectOrder()); });
    connect(&lists, &ListsController::resultsReloaded, this,
            [this, &lists] { resultGrid_->showOrder(lists.resultOrder()); });
    // An invalid current index, as when the grid has no current row, is not passed on as a row.
    connect(objectGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, &lists,
            [&lists](const QModelIndex &current) {
                if (current.isValid())
                    lists.setCurrentObjectRow(current.row()); // FDQObiektyAfterScroll
            });
    connect(resultGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, &lists,
            [&lists](const QModelIndex &current) {
                if (current.isValid())
                    lists.setCurrentResultRow(current.row());
            });
}

// lists_ is cleared first so every handler stops at once; the grids then get null models, so they
// hold no pointer into the controller's models.
void ListsArea::dropLists() {
    lists_ = nullptr;
    objectGrid_->setListModel(nullptr);
    resultGrid_->setListModel(nullptr);
}

// Only these column positions get titles here: 1 and 2 for objects, 1 to 3 for results. Afterwards
// the grids are widened so the translated titles fit.
void ListsArea::translateTitles(const LanguageEngine &language) {
    if (!lists_)
        return;
    const QString section = "TMainUniKXForm";
    SqlListModel *objects = lists_->objects();
    objects->setTitle(1, language.text(section, "colNazwaDev", "Name entered in KX"));
    objects->setTitle(2, language.text(section, "colOpis", "Description"));
    SqlListModel *results = lists_->results();
    results->setTitle(1, language.text(section, "colDataCzas", "Measurement date"));
    results->setTitle(2, language.text(section, "colDane2", "Result"));
    results->setTitle(3, language.text(section, "colRezc", "Result comment"));
    objectGrid_->widenColumnsForTitles();
    resultGrid_->widenColumnsForTitles();
}

// Both models get the same date and number conventions, and the controller gets the collation used
// to order texts.
void ListsArea::setConventions(const DisplayConventions &conventions, const QString &collation) {
    if (!lists_)
        return;
    lists_->objects()->setConventions(conventions);
    lists_->results()->setConventions(conventions);
    lists_->setTextCollation(collation);
}

// The controller decides what the click means; only EditDescription leads anywhere, through the
// same action the toolbar and context menu use.
void ListsArea::objectCellClicked(int row, int position) {
    if (lists_ && !readOnly_ &&
        lists_->objectCellClicked(row, position) == ListsController::CellAction::EditDescription)
        editDescription_->trigger();
}

void ListsArea::resultCellClicked(int row, int position) {
    if (lists_ && !readOnly_ &&
        lists_->resultCellClicked(row, position) == ListsController::CellAction::EditComment)
        editComment_->trigger();
}

// The title click changes the order in the controller; the grid then only redraws the order marks
// to match.
void ListsArea::objectTitleClicked(int position) {
    if (!lists_ || readOnly_)
        return;
    lists_->objectTitleClicked(position);
    objectGrid_->showOrder(lists_->objectOrder());
}

void ListsArea::resultTitleClicked(int position) {
    if (!lists_ || readOnly_)
        return;
    lists_->resultTitleClicked(position);
    resultGrid_->showOrder(lists_->resultOrder());
}

// Columns are appended in logical order, one entry per model column, with the header's visual
// index as position and the pixel width. A grid without a model adds nothing.
void ListsArea::saveLayout(StoredLayout &layout) const {
    layout.leftPanelWidth = objectPanel_->width();
    for (KxGrid *grid : {objectGrid_, resultGrid_}) {
        QList<StoredLayout::Column> &columns =
            grid == objectGrid_ ? layout.objectColumns : layout.resultColumns;
        const int count = grid->model() ? grid->model()->columnCount() : 0;
        for (int i = 0; i < count; ++i)
            columns << StoredLayout::Column{grid->horizontalHeader()->visualIndex(i), grid->columnWidth(i)};
    }
}

// The window's own width is used once it is over 100 pixels, otherwise the designed one; the right
// pane keeps at least 100. E.g. a stored 600 in a 1400 window gives 1400 - 600 - 7 = 793.
void ListsArea::applyLayout(const StoredLayout &layout, int designedWidth) {
    if (layout.leftPanelWidth > 0) {
        const int total = width() > 100 ? width() : designedWidth;
        setSizes({layout.leftPanelWidth, std::max(100, total - layout.leftPanelWidth - splitterHandle)});
    }
    for (KxGrid *grid : {objectGrid_, resultGrid_}) {
        const QList<StoredLayout::Column> &columns =
            grid == objectGrid_ ? layout.objectColumns : layout.resultColumns;
        // The stored columns apply only when their count equals the model's, so a layout saved for
        // other columns is left alone.
        if (!grid->model() || columns.size() != grid->model()->columnCount())
            continue;
        QHeaderView *header = grid->horizontalHeader();
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].width > 0)
                grid->setColumnWidth(i, columns[i].width);
        // Slots are filled from 0 upward, and each slot's stored column is moved there, so filled
        // slots stay put. E.g. positions [2,0,1]: column 1 moves to 0, giving [1,0,2]; column 2
        // moves to 1, giving [1,2,0]; column 0 is already at 2.
        for (int visual = 0; visual < columns.size(); ++visual)
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i].position == visual && header->visualIndex(i) != visual)
                    header->moveSection(header->visualIndex(i), visual);
    }
}
