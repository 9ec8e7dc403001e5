/*
 * Runs the main window's editing commands. Each action returns at once while no EditingCommands
 * object exists. Otherwise it asks the commands to change the database and, only when they return
 * true, reads the affected list again and chooses the current row. open builds the commands on the
 * database's current connection; close drops them, and the actions go idle again.
 */
#include "EditingActions.h"

#include "DataContext.h"
#include "Database.h"
#include "DeleteConfirmationDialog.h"
#include "EditingCommands.h"
#include "LanguageEngine.h"
#include "ListsController.h"
#include "TextEditDialog.h"

EditingActions::EditingActions(QWidget *window, LanguageEngine &language, DataContext &data)
    : window_(window)
    , data_(data)
    , editor_(new TextEditDialog(window))
    , confirmation_(new DeleteConfirmationDialog(window)) {
    language.registerWindow(editor_, "TFormEditName");
    language.registerWindow(confirmation_, "TPytForm");
}

EditingActions::~EditingActions() = default;

void EditingActions::open() {
    commands_ =
        std::make_unique<EditingCommands>(data_.database()->connection(), window_, *editor_, *confirmation_);
}

void EditingActions::close() {
    commands_.reset();
}

void EditingActions::editDescription() {
    if (!commands_)
        return;
    ListsController *lists = data_.lists();
    const int row = lists->currentObjectRow();
    const int idob = lists->currentObjectId();
    // The current OPIS text is handed over for editing. On false nothing is reloaded, so the lists
    // and their current rows stay as they were.
    if (!commands_->editDescription(idob, lists->objects()->value(row, "OPIS").toString()))
        return;
    // Reloading can reorder the rows, so the edited object is found again by its key rather than
    // kept by its old row number.
    data_.reloadObjects(QString());
    lists->setCurrentObjectRow(lists->objects()->rowOfKey(idob));
}

void EditingActions::editComment() {
    if (!commands_)
        return;
    ListsController *lists = data_.lists();
    const int row = lists->currentResultRow();
    const int idwyn = lists->currentResultId();
    // Works like editDescription but on the result list, with the REZC text and the result's key.
    if (!commands_->editComment(idwyn, lists->results()->value(row, "REZC").toString()))
        return;
    data_.reloadResults(QString());
    lists->setCurrentResultRow(lists->results()->rowOfKey(idwyn));
}

void EditingActions::deleteObject() {
    if (!commands_)
        return;
    ListsController *lists = data_.lists();
    // The row is taken before the delete. Deleting row 4 of 5 leaves 4 rows, so min(4, 3) selects
    // the new last row; deleting row 2 keeps row 2, which now holds the next object. An emptied
    // list gets row -1.
    const int row = lists->currentObjectRow();
    if (!commands_->deleteObject(lists->currentObjectId()))
        return;
    data_.reloadObjects(QString());
    // The neighbouring object becomes current.
    lists->setCurrentObjectRow(std::min(row, lists->objects()->rowCount() - 1));
}

void EditingActions::deleteMarkedResults() {
    if (!commands_)
        return;
    ListsController *lists = data_.lists();
    if (!commands_->deleteMarkedResults(lists->currentObjectId()))
        return;
    data_.reloadResults(QString());
    // With no results left after the deletion, the row passed is -1.
    lists->setCurrentResultRow(lists->results()->rowCount() - 1);
}

void EditingActions::markByDates(const QDate &from, const QDate &to, const QString &title) {
    if (!commands_ || !commands_->markByDates(from, to, title))
        return;
    // The rows on screen are read again; the current animal and result stay.
    if (ListsController *lists = data_.lists())
        lists->refreshRows();
}
