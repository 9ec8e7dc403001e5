#pragma once

#include "RestorePoint.h"

#include <QDialog>
#include <QList>
#include <functional>

class LanguageEngine;
class QLabel;
class QPushButton;
class QTableWidget;

// The window listing the restore points of the database, newest first, with the commands to
// make one now and to restore the chosen one. What the commands do is up to its owner.
class TRestorePointsForm : public QDialog {
    Q_OBJECT

public:
    static constexpr const char *section = "TRestorePointsForm";

    TRestorePointsForm(LanguageEngine &texts, QWidget *parent);

    void setPoints(const QList<RestorePoint> &points);
    int currentRow() const;
    void setCurrentRow(int row);

    // A point's reason in words, in the current language.
    static QString reasonText(const LanguageEngine &texts, const RestorePoint &point);
    static QString dateTimeText(const QDateTime &when);

    QLabel *LabInfo;
    QTableWidget *gridRestorePoints;
    QPushButton *btnMakePoint;
    QPushButton *btnRestore;
    QPushButton *btnClose;

signals:
    void makeRequested();
    void restoreRequested(const RestorePoint &point);

private:
    void translateTitles();
    void updateButtons();

    LanguageEngine &texts_;
    QList<RestorePoint> points_;
};
