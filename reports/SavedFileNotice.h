#pragma once

#include <QString>

class QWidget;

// The note after a file has been saved: where it is, with "Open" (only when a program can open
// it) and "Show in folder". It does not block: the user may go on working and close it later.
class SavedFileNotice {
public:
    static void show(QWidget *parent, const QString &fileName, bool canOpen);
};
