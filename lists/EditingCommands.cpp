/*
 * Carries each list command from its dialog to ListDataChanges. Each command first refuses key 0,
 * then asks the user through the editor or the delete confirmation, and only then changes data.
 * Text edits are handed over with the text shown when editing began; a differing stored text
 * returned by changes_ leads to the conflict question. Date marking goes to DatesMarkingRun on the
 * same connection.
 */
#include "EditingCommands.h"

#include "BusyCursor.h"
#include "DatesMarkingRun.h"
#include "DeleteConfirmationDialog.h"
#include "EditConflictQuestion.h"
#include "KxError.h"

#include <QCoreApplication>
#include <QCursor>
#include <QWidget>

EditingCommands::EditingCommands(QSqlDatabase db, QWidget *mainWindow, TextEditDialog &editor,
                                 DeleteConfirmationDialog &confirmation)
    : db_(db)
    , changes_(db)
    , mainWindow_(mainWindow)
    , editor_(editor)
    , confirmation_(confirmation) {}

bool EditingCommands::runEditor(TextEditDialog::Subject subject, const QString &text) {
    // The main window's client area in screen coordinates, within which the editor is placed at
    // the mouse pointer.
    const QRect clientArea(mainWindow_->mapToGlobal(QPoint(0, 0)), mainWindow_->size());
    editor_.placeAt(QCursor::pos(), clientArea);
    editor_.prepare(subject, text);
    return editor_.exec() == QDialog::Accepted;
}

bool EditingCommands::editDescription(int idob, const QString &opis) {
    // Key 0 or Cancel returns before any database access.
    if (idob == 0 || !runEditor(TextEditDialog::Subject::Description, opis))
        return false;
    const QString mine = editor_.text();
    // A returned text is what is stored now. When it equals `mine`, both sides agree and nothing
    // is asked.
    const std::optional<QString> theirs = changes_.replaceDescription(idob, opis, mine);
    if (theirs && *theirs != mine && keepMine(TextEditDialog::Subject::Description, *theirs, mine))
        changes_.storeDescription(idob, mine);
    // True even when the conflict question keeps the other text.
    return true;
}

bool EditingCommands::editComment(int idwyn, const QString &rezc) {
    if (idwyn == 0 || !runEditor(TextEditDialog::Subject::Comment, rezc))
        return false;
    const QString mine = editor_.text();
    const std::optional<QString> theirs = changes_.replaceComment(idwyn, rezc, mine);
    if (theirs && *theirs != mine && keepMine(TextEditDialog::Subject::Comment, *theirs, mine))
        changes_.storeComment(idwyn, mine);
    return true;
}

bool EditingCommands::keepMine(TextEditDialog::Subject subject, const QString &theirs, const QString &mine) {
    // A question set with setConflictQuestion replaces the message box.
    if (askConflict_)
        return askConflict_(subject, theirs, mine);
    return EditConflictQuestion::ask(mainWindow_, subject, theirs, mine);
}

bool EditingCommands::confirmed(int message) {
    // Must be set before exec, because the dialog chooses its label when it is shown.
    confirmation_.NumerKomunikatu = message;
    return confirmation_.exec() == QDialog::Accepted;
}

bool EditingCommands::deleteObject(int idob) {
    if (idob == 0 || !confirmed(DeleteConfirmationDialog::deletingObject))
        return false;
    // The busy pointer while the database works: deletions commit row by row and can take seconds.
    const BusyCursor busy;
    changes_.deleteObject(idob);
    return true;
}

bool EditingCommands::deleteMarkedResults(int idob) {
    // hasResults is checked before asking, so an object without results gets no confirmation.
    if (idob == 0 || !changes_.hasResults(idob) || !confirmed(DeleteConfirmationDialog::deletingRecords))
        return false;
    const BusyCursor busy;
    // True only when at least one result was deleted.
    return changes_.deleteMarkedResults(idob) > 0;
}

bool EditingCommands::markByDates(const QDate &from, const QDate &to, const QString &title) {
    if (from > to)
        throw KxError(QCoreApplication::translate(
            "EditingCommands", "The first date comes after the second one. Nothing has been marked or "
                               "cleared: put the earlier date first."));
    // The day after `to` is passed as the bound: from 1 to 3 March gives 1 March and 4 March, so
    // all of 3 March lies inside.
    return DatesMarkingRun::run(mainWindow_, title, db_, from, to.addDays(1));
}
