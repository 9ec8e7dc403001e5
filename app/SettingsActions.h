#pragma once

#include "ServerLogin.h"
#include "StoredLayout.h"

class DataContext;
class LanguageEngine;
class QWidget;

// What the main window keeps in its settings and asks about them: the database window and the
// password question of a server database, the language (in the settings file for the next
// start-up, in the database's configuration when the user picks it), the window's layout and
// the folders of the file dialogs.
class SettingsActions {
public:
    SettingsActions(QWidget *window, LanguageEngine &language, DataContext &data);

    // The language of the last run, used until the database's own is read.
    int lastLanguage() const;
    // A language the user picked goes into the database's configuration; false while there is
    // none (the start-up found no database).
    bool storeLanguagePick(int itemIndex);

    // The password question of a server database: the given one, else a dialog.
    ServerLogin::AskPassword askPassword() const;
    // The database window; true when the user confirmed a new choice.
    bool chooseDatabase();

    StoredLayout storedLayout() const;
    void saveLayout(const StoredLayout &layout) const;

private:
    QWidget *window_;
    LanguageEngine &language_;
    DataContext &data_;
};
