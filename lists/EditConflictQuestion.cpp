/*
 * Puts a modal question showing the text stored elsewhere and the local edit, and reports whether
 * the user chose to store the local one.
 */
#include "EditConflictQuestion.h"

#include "StoreTexts.h"

#include <QMessageBox>
#include <QPushButton>

namespace EditConflictQuestion {

bool ask(QWidget *parent, TextEditDialog::Subject subject, const QString &theirs, const QString &mine) {
    QMessageBox box(parent);
    box.setObjectName(QString::fromLatin1(objectName));
    box.setIcon(QMessageBox::Question);
    // Any subject other than Description gets the comment wording.
    box.setText(subject == TextEditDialog::Subject::Description
                    ? StoreTexts::text("editConflictDescription",
                                       "The description was changed on another computer while you edited it.")
                    : StoreTexts::text("editConflictComment",
                                       "The comment was changed on another computer while you edited it."));
    box.setInformativeText(StoreTexts::text("editConflictTexts", "Stored now:\n%1\n\nYours:\n%2")
                               .arg(theirs.isEmpty() ? QStringLiteral("-") : theirs,
                                    mine.isEmpty() ? QStringLiteral("-") : mine));
    QPushButton *keepMine =
        box.addButton(StoreTexts::text("editConflictKeepMine", "Save mine"), QMessageBox::AcceptRole);
    box.addButton(StoreTexts::text("editConflictKeepTheirs", "Keep the stored text"),
                  QMessageBox::RejectRole);
    // "Save mine" is the default, so Enter keeps the local edit.
    box.setDefaultButton(keepMine);
    box.exec();
    // Escape, the other button or closing the box all leave clickedButton different from keepMine,
    // so they keep the stored text.
    return box.clickedButton() == keepMine;
}

} // namespace EditConflictQuestion
