/*
 * Creates the main window's actions as children of the window. Each gets a name, an icon taken
 * from that name and an optional English tooltip. All but the database action are grouped so that
 * setDataCommandsEnabled switches them together.
 */
#include "WindowActions.h"

#include <QAction>
#include <QIcon>

namespace {

// The English tooltip is also the action's design hint (WindowTexts).
QAction *action(QObject *window, const QString &name, const QString &caption, const char *hint) {
    // The icon path follows the object name: actChart loads :/images/icons/actChart.png.
    auto *a = new QAction(QIcon(":/images/icons/" + name + ".png"), caption, window);
    a->setObjectName(name);
    // A null hint leaves the tooltip unset, as for both restore-point actions.
    if (hint)
        a->setToolTip(QString::fromLatin1(hint));
    return a;
}

} // namespace

WindowActions::WindowActions(QObject *window)
    : deleteObject_(
          action(window, "actDelObject", "Delete object", "Delete the current object with all its results"))
    , chart_(action(window, "actChart", "Chart", "Draw the marked results of the current object as a chart"))
    , editDescription_(
          action(window, "actMyname", "Edit description", "Edit the description of the current object"))
    , deleteResults_(action(window, "actDelRekord", "Delete marked records",
                            "Delete the marked results of the current object"))
    , editComment_(
          action(window, "ActResuComment", "Edit result comment", "Edit the comment of the current result"))
    , makeRestorePoint_(action(window, "actRestorePoint", "Make a restore point now", nullptr))
    , restore_(action(window, "actRestore", "Go back to a restore point...", nullptr))
    , database_(new QAction("Database", window)) {
    dataActions_ = {deleteObject_,     chart_,  editDescription_, deleteResults_, editComment_,
                    makeRestorePoint_, restore_};
    // F2 edits the text of the list that has the focus: the description or the comment.
    for (QAction *edit : {editDescription_, editComment_}) {
        edit->setShortcut(Qt::Key_F2);
        // Both actions share F2; in this context each fires only while the focus is inside a
        // widget it was added to, so the two do not clash.
        edit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    deleteResults_->setShortcut(QKeySequence::Delete);
    // Kept out of dataActions_ and built without an icon or hint.
    database_->setObjectName("actDatabase");
}

void WindowActions::setDataCommandsEnabled(bool enabled) {
    for (QAction *a : dataActions_)
        a->setEnabled(enabled);
}
