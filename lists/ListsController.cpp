/*
 * Keeps the object list and the result list in step: each object reload makes the first row
 * current and then reloads the results filtered by that object's IDOB. Orders come from the shared
 * order texts, are turned into a ListQuery by listQuery, and are written back only after a load
 * succeeds. Title clicks order a list or, at position 0, mark all its rows through
 * ListDataChanges. Cell clicks move the current row and toggle single marks, and signals tell the
 * view what changed.
 */
#include "ListsController.h"

#include "DeviceTable.h"

namespace {
// Indices into the shared array of four order texts; this file reads and writes only slots 0 and
// 2.
constexpr int objectOrderSlot = 0;
constexpr int resultOrderSlot = 2;
} // namespace

ListsController::ListsController(QSqlDatabase db, DeviceTable &devices,
                                 std::array<QString, 4> &lastSortString, bool &flSelectOT, bool &flSelectWT,
                                 QObject *parent)
    : QObject(parent)
    , db_(std::move(db))
    , devices_(devices)
    , lastSortString_(lastSortString)
    , flSelectOT_(flSelectOT)
    , flSelectWT_(flSelectWT)
    , changes_(db_)
    , objects_(ListColumns::objects(), "IDOB")
    , results_(ListColumns::results(), "IDWYN") {}

int ListsController::currentObjectId() const {
    // Returns 0 while no row is current (-1), as for an empty list or during a reload.
    return currentObject_ < 0 ? 0 : objects_.key(currentObject_);
}

int ListsController::currentResultId() const {
    return currentResult_ < 0 ? 0 : results_.key(currentResult_);
}

void ListsController::setTextCollation(const QString &collation) {
    if (collation == collation_)
        return;
    collation_ = collation;
    // Reloading the objects also reloads the results, so the results need a reload of their own
    // only when the objects were not reloaded.
    if (orderedByText(objects_, lastSortString_[objectOrderSlot]))
        reloadObjects(QString());
    else if (orderedByText(results_, lastSortString_[resultOrderSlot]))
        reloadResults(QString());
}

bool ListsController::orderedByText(const SqlListModel &model, const QString &order) const {
    // The first word of the order text is the field; e.g. "OPIS asc " gives "OPIS".
    const int column = model.columnOf(order.section(QLatin1Char(' '), 0, 0));
    return column >= 0 && model.columns()[column].text;
}

// The remembered order text names the field and its direction ("OPIS asc "); a text field is
// ordered under the language's collation. A field the list does not show leaves it unordered.
ListQuery ListsController::listQuery(const SqlListModel &model, const QString &order) const {
    ListQuery query;
    const QString field = order.section(QLatin1Char(' '), 0, 0);
    const int column = model.columnOf(field);
    // The mark column is never an order field; the query then has no order, and the rows go by key
    // alone.
    if (column < 0 || model.columns()[column].mark)
        return query;
    query.orderField = field;
    // Any " desc" in the text gives descending; e.g. "OPIS desc " yields OPIS descending and "OPIS
    // asc " ascending.
    query.ascending = !order.contains(QLatin1String(" desc"));
    if (model.columns()[column].text)
        query.collation = collation_;
    return query;
}

QString ListsController::objectListOrder() const {
    const ListQuery query = listQuery(objects_, lastSortString_[objectOrderSlot]);
    if (!query.ordered())
        return QString();
    // The rows of equal value go by key in the same direction, as the list shows them.
    const QString direction = query.ascending ? QStringLiteral(" asc") : QStringLiteral(" desc");
    // E.g. order "OPIS desc " on a text column under collation c gives "OPIS collate c desc, IDOB
    // desc".
    return query.orderExpression() + direction + QStringLiteral(", IDOB") + direction;
}

void ListsController::reloadObjects(const QString &order) {
    const QString used = order.isEmpty() ? lastSortString_[objectOrderSlot] : order;
    // No row is current while the list is replaced, so a failed load leaves no row pointing into
    // the emptied list.
    currentObject_ = -1;
    try {
        ListQuery query = listQuery(objects_, used);
        query.table = QStringLiteral("OBIEKTY");
        // Every field but the picture, which the list does not show.
        query.fields =
            QStringLiteral("IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, NAZWA_LONG, OPIS, REZI1, REZI2, REZC, "
                           "DATA_DODANIA");
        query.idField = QStringLiteral("IDOB");
        query.filterField = QStringLiteral("IDDEV");
        query.filterValue = devices_.currentIdDev();
        objects_.load(db_, query);
    } catch (...) {
        // After a failure the object list is empty, so the results, which belonged to an object of
        // the old list, are cleared too before the error goes on to the caller.
        emit objectsReloaded();
        results_.clear();
        currentResult_ = -1;
        emit resultsReloaded();
        throw;
    }
    // The order is remembered only once the list opened with it.
    lastSortString_[objectOrderSlot] = used;
    // The first row becomes current and the results are then reloaded for it; an empty list leaves
    // -1, and the results are filtered by IDOB 0.
    currentObject_ = objects_.rowCount() > 0 ? 0 : -1;
    emit objectsReloaded();
    emit currentObjectChanged(currentObject_);
    reloadResults(QString());
}

void ListsController::reloadResults(const QString &order) {
    const QString used = order.isEmpty() ? lastSortString_[resultOrderSlot] : order;
    currentResult_ = -1;
    try {
        ListQuery query = listQuery(results_, used);
        query.table = QStringLiteral("WYNIKI");
        query.idField = QStringLiteral("IDWYN");
        query.filterField = QStringLiteral("IDOB");
        query.filterValue = currentObjectId();
        results_.load(db_, query);
    } catch (...) {
        // The view is told even on failure, since load has already emptied the list; the error is
        // then passed on.
        emit resultsReloaded();
        throw;
    }
    lastSortString_[resultOrderSlot] = used;
    currentResult_ = results_.rowCount() > 0 ? 0 : -1;
    emit resultsReloaded();
    emit currentResultChanged(currentResult_);
}

void ListsController::refreshRows() {
    // Both lists keep their readers, so their queries and orders stay; only the counts and rows
    // are read again.
    objects_.refresh();
    results_.refresh();
}

void ListsController::setCurrentObjectRow(int row) {
    // A click on the row already current does not reload its results.
    if (row < 0 || row >= objects_.rowCount() || row == currentObject_)
        return;
    currentObject_ = row;
    emit currentObjectChanged(row);
    reloadResults(QString());
}

void ListsController::setCurrentResultRow(int row) {
    if (row < 0 || row >= results_.rowCount() || row == currentResult_)
        return;
    currentResult_ = row;
    emit currentResultChanged(row);
}

bool ListsController::userSort(SqlListModel &model, const QString &field, bool ascending, bool objectsList) {
    const int column = model.columnOf(field);
    // The order text is built only from the list's own column names.
    if (column < 0 || model.columns()[column].mark)
        return false;
    const QString order = GridOrder::orderText(field, ascending);
    if (objectsList)
        reloadObjects(order);
    else
        reloadResults(order);
    return true;
}

bool ListsController::userSortObjects(const QString &field, bool ascending) {
    return userSort(objects_, field, ascending, true);
}

bool ListsController::userSortResults(const QString &field, bool ascending) {
    return userSort(results_, field, ascending, false);
}

void ListsController::titleClicked(SqlListModel &model, GridOrder &order, int position, bool objectsList) {
    if (position < 0 || position >= model.columns().size())
        return;
    const QString field = model.columns()[position].field;
    // An empty list is not ordered, and GridOrder records the new direction only when userSort
    // accepted the field.
    if (model.rowCount() > 0) {
        const bool ascending = order.nextAscending(field);
        if (userSort(model, field, ascending, objectsList))
            order.accept(field, ascending);
    }
    // Only position 0 also marks all rows; when the field there is a mark column, userSort
    // declined above and only the mark-all happens.
    if (position != 0)
        return;
    if (objectsList) {
        // The switch's current value is passed to ListDataChanges, the list is reloaded to show
        // the stored marks, and the switch is flipped so that the next click passes the opposite
        // value.
        changes_.markAllObjects(devices_.currentIdDev(), flSelectOT_);
        reloadObjects(QString());
        flSelectOT_ = !flSelectOT_;
    } else {
        // The result list's mark-all names the current result row's object (0 for an empty list).
        const int idob = currentResult_ < 0 ? 0 : results_.value(currentResult_, "IDOB").toInt();
        changes_.markAllResults(idob, flSelectWT_);
        reloadResults(QString());
        flSelectWT_ = !flSelectWT_;
    }
}

void ListsController::objectTitleClicked(int position) {
    titleClicked(objects_, objectOrder_, position, true);
}

void ListsController::resultTitleClicked(int position) {
    titleClicked(results_, resultOrder_, position, false);
}

bool ListsController::toggleMark(SqlListModel &model, int row, const QString &field, bool objectsList) {
    // E.g. 1 gives 0, and 0 or null gives 1.
    const int toggled = 1 - model.value(row, field).toInt(); // null counts as 0
    // The mark is stored first, then written into the cached row, so the list shows it without
    // reading its window again.
    if (objectsList)
        changes_.setObjectMark(model.key(row), toggled);
    else
        changes_.setResultMark(model.key(row), toggled);
    model.setValue(row, field, toggled);
    return true;
}

ListsController::CellAction ListsController::objectCellClicked(int row, int column) {
    if (row < 0 || row >= objects_.rowCount())
        return CellAction::None; // a click on an empty list does nothing
    // The row becomes current first, so a click on another object reloads its results before the
    // mark is toggled.
    setCurrentObjectRow(row);
    // Column 0 toggles the object's REZI2 mark and column 2 asks for the description editor; other
    // columns only select the row.
    if (column == 0 && toggleMark(objects_, row, "REZI2", true))
        return CellAction::ToggledMark;
    if (column == 2)
        return CellAction::EditDescription;
    return CellAction::None;
}

ListsController::CellAction ListsController::resultCellClicked(int row, int column) {
    if (row < 0 || row >= results_.rowCount())
        return CellAction::None;
    setCurrentResultRow(row);
    // Column 0 toggles the result's REZI1 mark and column 3 asks for the comment editor.
    if (column == 0 && toggleMark(results_, row, "REZI1", false))
        return CellAction::ToggledMark;
    if (column == 3)
        return CellAction::EditComment;
    return CellAction::None;
}
