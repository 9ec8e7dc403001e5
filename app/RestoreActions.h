#pragma once

#include "StoredLayout.h"

#include <QByteArray>
#include <functional>
#include <memory>

class DataContext;
class LanguageEngine;
class RestorePointCommands;
class QWidget;

// The restore point commands as the main window offers them: a point before every import and
// by hand, and the restore window. Around a restore the window lets go of everything that reads
// the database and builds it again, keeping its place, column layout and language: the user's
// language choice is written into the restored configuration.
class RestoreActions {
public:
    struct WindowSide {
        std::function<StoredLayout()> layout;                   // the window's layout now
        std::function<void()> release;                          // drop everything that reads the database
        std::function<void(const StoredLayout &layout)> reload; // build it again and show it in this layout
        std::function<bool()> busy;                             // an import is running
    };

    // Made once the database is open.
    RestoreActions(QWidget *window, LanguageEngine &language, DataContext &data, WindowSide side);
    ~RestoreActions();

    // Clears what an interrupted restore point or restore left.
    void recover();
    void makeByHand();
    void showWindow();
    // Before an import stores anything.
    void beforeImport(const QByteArray &deviceSerial);

    RestorePointCommands *commands() const { return commands_.get(); }

private:
    std::unique_ptr<RestorePointCommands> commands_;
};
