#pragma once

#include <QList>

class QAction;
class QObject;

// The main window's commands on the lists (toolbars, context menus, F2 and Delete) and on the
// restore points, plus the database window, with their names, pictures and hints.
class WindowActions {
public:
    explicit WindowActions(QObject *window);

    QAction *deleteObject() const { return deleteObject_; }
    QAction *chart() const { return chart_; }
    QAction *editDescription() const { return editDescription_; }
    QAction *deleteResults() const { return deleteResults_; }
    QAction *editComment() const { return editComment_; }
    QAction *makeRestorePoint() const { return makeRestorePoint_; }
    QAction *restore() const { return restore_; }
    // Stays enabled: at hand when the start-up found no database.
    QAction *database() const { return database_; }

    // Every command but the database window needs the open database.
    void setDataCommandsEnabled(bool enabled);

private:
    QList<QAction *> dataActions_;
    QAction *deleteObject_;
    QAction *chart_;
    QAction *editDescription_;
    QAction *deleteResults_;
    QAction *editComment_;
    QAction *makeRestorePoint_;
    QAction *restore_;
    QAction *database_;
};
