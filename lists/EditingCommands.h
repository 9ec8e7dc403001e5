#pragma once

#include "ListDataChanges.h"
#include "TextEditDialog.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class QWidget;
class DeleteConfirmationDialog;

// The editing and deletion commands of the two lists, from the dialog to the committed change
// (the changes themselves are ListDataChanges).
// The main window calls one of these from each command handler and reloads its lists afterwards.
// A key of 0 means the list has no current row: the command then does nothing.
// Each command returns whether stored data changed. Failures throw KxError.
class EditingCommands {
public:
    // Asked when the text was changed on another computer while it was edited here: true keeps
    // `mine` (stored over `theirs`), false keeps `theirs`.
    using ConflictQuestion =
        std::function<bool(TextEditDialog::Subject subject, const QString &theirs, const QString &mine)>;

    EditingCommands(QSqlDatabase db, QWidget *mainWindow, TextEditDialog &editor,
                    DeleteConfirmationDialog &confirmation);

    // A message box unless set.
    void setConflictQuestion(ConflictQuestion question) { askConflict_ = std::move(question); }

    // actMyname: opens the editor at the mouse pointer with the object's description; OK stores
    // the text (also when unchanged), Cancel changes nothing. When another computer stored a
    // different text meanwhile, the conflict question decides which one stays.
    bool editDescription(int idob, const QString &opis);
    // ActResuComment: the same for the result's comment.
    bool editComment(int idwyn, const QString &rezc);
    // actDelObject: after confirmation, deletes the object's results and then the object.
    bool deleteObject(int idob);
    // actDelRekord: after confirmation, deletes the object's marked results.
    // Nothing is asked when the object has no results.
    bool deleteMarkedResults(int idob);
    // btnSelectDate: marks the results measured on the days from `from` to `to`, both included,
    // while a progress window titled `title` can cancel it. Returns whether marks were stored.
    // A range whose first day comes after its last is refused with KxError and changes nothing:
    // marking clears every other result mark, so a reversed range would silently clear them all.
    bool markByDates(const QDate &from, const QDate &to, const QString &title);

private:
    bool runEditor(TextEditDialog::Subject subject, const QString &text);
    bool keepMine(TextEditDialog::Subject subject, const QString &theirs, const QString &mine);
    bool confirmed(int message);

    QSqlDatabase db_;
    ListDataChanges changes_;
    QWidget *mainWindow_;
    TextEditDialog &editor_;
    DeleteConfirmationDialog &confirmation_;
    ConflictQuestion askConflict_;
};
