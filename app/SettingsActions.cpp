/*
 * Ties the main window to the settings file named by the data context. It reads and writes the
 * stored layout and last language there, offers the database and password dialogs, and passes a
 * picked language to the database's configuration when one is open. The language engine and data
 * context must outlive the window, since the constructor's connection captures them by reference.
 */
#include "SettingsActions.h"

#include "ConfigTable.h"
#include "DataContext.h"
#include "DatabaseLoginDialog.h"
#include "DatabaseSettings.h"
#include "DatabaseSettingsDialog.h"
#include "FileDialogFolders.h"
#include "LanguageEngine.h"

#include <QCoreApplication>

SettingsActions::SettingsActions(QWidget *window, LanguageEngine &language, DataContext &data)
    : window_(window)
    , language_(language)
    , data_(data) {
    // Parented to the window, so the application-wide filter lives as long as the window does.
    auto *fileDialogs = new FileDialogFolders(data.places().settingsFile, window);
    QCoreApplication::instance()->installEventFilter(fileDialogs);
    // With the window as context the connection ends with the window; every language change is
    // written at once for the next start.
    QObject::connect(&language, &LanguageEngine::languageChanged, window, [&language, &data] {
        DatabaseSettings::saveLastLanguage(data.places().settingsFile, language.currentLanguage());
    });
}

int SettingsActions::lastLanguage() const {
    return DatabaseSettings::lastLanguage(data_.places().settingsFile);
}

bool SettingsActions::storeLanguagePick(int itemIndex) {
    if (!data_.config())
        return false;
    data_.config()->setLanguage(itemIndex);
    return true;
}

ServerLogin::AskPassword SettingsActions::askPassword() const {
    // A password question set in the data context takes precedence over the dialog.
    if (data_.places().askPassword)
        return data_.places().askPassword;
    // The returned function keeps the window pointer and the language reference, so it must not be
    // called after either is gone.
    return [window = window_, &language = language_](const DatabaseTarget &target, const QString &problem,
                                                     bool &remember) -> std::optional<QString> {
        DatabaseLoginDialog dialog(language, window);
        dialog.setQuestion(target, problem, remember);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Written back only on acceptance; a cancel leaves the caller's remember flag untouched.
        remember = dialog.remember();
        return dialog.password();
    };
}

bool SettingsActions::chooseDatabase() {
    DatabaseSettingsDialog dialog(language_, data_.places().settingsFile, window_);
    return dialog.exec() == QDialog::Accepted;
}

StoredLayout SettingsActions::storedLayout() const {
    return StoredLayout::load(data_.places().settingsFile);
}

void SettingsActions::saveLayout(const StoredLayout &layout) const {
    layout.save(data_.places().settingsFile);
}
