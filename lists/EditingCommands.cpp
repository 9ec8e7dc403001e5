#include "EditingCommands.h"

#include "BusyCursor.h"
#include "DatesMarkingRun.h"
#include "DeleteConfirmationDialog.h"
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
    const QRect clientArea(mainWindow_->mapToGlobal(QPoint(0, 0)), mainWindow_->size());
    editor_.placeAt(QCursor::pos(), clientArea);
    editor_.prepare(subject, text);
    return editor_.exec() == QDialog::Accepted;
}

bool EditingCommands::editDescription(int idob, const QString &opis) {
    if (idob == 0 || !runEditor(TextEditDialog::Subject::Description, opis))
        return false;
    changes_.storeDescription(idob, editor_.text());
    return true;
}

bool EditingCommands::editComment(int idwyn, const QString &rezc) {
    if (idwyn == 0 || !runEditor(TextEditDialog::Subject::Comment, rezc))
        return false;
    changes_.storeComment(idwyn, editor_.text());
    return true;
}

bool EditingCommands::confirmed(int message) {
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
    if (idob == 0 || !changes_.hasResults(idob) || !confirmed(DeleteConfirmationDialog::deletingRecords))
        return false;
    const BusyCursor busy;
    return changes_.deleteMarkedResults(idob) > 0;
}

bool EditingCommands::markByDates(const QDate &from, const QDate &to, const QString &title) {
    if (from > to)
        throw KxError(QCoreApplication::translate(
            "EditingCommands", "The first date comes after the second one. Nothing has been marked or "
                               "cleared: put the earlier date first."));
    return DatesMarkingRun::run(mainWindow_, title, db_, from, to.addDays(1));
}
