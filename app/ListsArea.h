#pragma once

#include <QPointer>
#include <QSplitter>

class DisplayConventions;
class KxGrid;
class LanguageEngine;
class ListsController;
class QAction;
struct StoredLayout;

// The lower part of the main window: the object list on the left and the result list on the
// right, each under a toolbar of its commands, with a context menu on each grid. A click on a
// list's title orders it; a click on a cell marks the row or edits its text.
class ListsArea : public QSplitter {
    Q_OBJECT

public:
    struct Actions {
        QAction *deleteObject;
        QAction *editDescription;
        QAction *chart;
        QAction *deleteResults;
        QAction *editComment;
        QAction *database; // at hand when the start-up found no database
    };

    ListsArea(const Actions &actions, int designedWidth, QWidget *parent);

    KxGrid *objectGrid() const { return objectGrid_; }
    KxGrid *resultGrid() const { return resultGrid_; }

    // The grids show the lists' models and follow their current rows and orders, both ways.
    void showLists(ListsController &lists);
    // The grids let go of the models before the lists are freed.
    void dropLists();
    // The column titles in the current language, widened to fit.
    void translateTitles(const LanguageEngine &language);
    // Dates and numbers as the language writes them, texts in its alphabetical order.
    void setConventions(const DisplayConventions &conventions, const QString &collation);

    // While read-only (the database server is away) the lists show their rows but clicks on
    // cells and titles change nothing.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }

    // Each does nothing while no lists are shown or they are read-only.
    void objectCellClicked(int row, int position);
    void resultCellClicked(int row, int position);
    void objectTitleClicked(int position);
    void resultTitleClicked(int position);

    void saveLayout(StoredLayout &layout) const;
    void applyLayout(const StoredLayout &layout, int designedWidth);

private:
    QWidget *panel(const QString &name, const QList<QAction *> &actions, KxGrid *grid);

    KxGrid *objectGrid_;
    KxGrid *resultGrid_;
    QWidget *objectPanel_;
    QAction *editDescription_;
    QAction *editComment_;
    QPointer<ListsController> lists_;
    bool readOnly_ = false;
};
