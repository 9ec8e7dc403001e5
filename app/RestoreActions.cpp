/*
 * Wraps RestorePointCommands for the main window, turning the window's side functions into the
 * commands' hooks. The release hook saves the window's layout into a shared object before dropping
 * the window's readers. The reload hook rebuilds from that same layout, then writes the current
 * language into the restored configuration when it differs. The other methods pass straight
 * through.
 */
#include "RestoreActions.h"

#include "ConfigTable.h"
#include "DataContext.h"
#include "LanguageEngine.h"
#include "RestorePointCommands.h"

RestoreActions::RestoreActions(QWidget *window, LanguageEngine &language, DataContext &data,
                               WindowSide side) {
    auto layout = std::make_shared<StoredLayout>();
    commands_ = std::make_unique<RestorePointCommands>(
        window, language, *data.database(),
        RestorePointCommands::DataHooks{[side, layout] {
                                            *layout = side.layout();
                                            side.release();
                                        },
                                        [side, layout, &language, &data] {
                                            side.reload(*layout);
                                            if (data.config()->language() != language.currentLanguage())
                                                data.config()->setLanguage(language.currentLanguage());
                                        },
                                        side.busy});
}

void RestoreActions::recover() {
    commands_->recover();
}

RestoreActions::~RestoreActions() = default;

void RestoreActions::makeByHand() {
    commands_->makeByHand();
}

void RestoreActions::showWindow() {
    commands_->showWindow();
}

void RestoreActions::beforeImport(const QByteArray &deviceSerial) {
    commands_->beforeImport(deviceSerial);
}
