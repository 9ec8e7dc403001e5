#pragma once

#include "ChartActions.h"
#include "DataContext.h"
#include "EditingActions.h"
#include "ImportActions.h"
#include "ListsArea.h"
#include "MainWindowPlaces.h"
#include "ReportActions.h"
#include "RestoreActions.h"
#include "SettingsActions.h"
#include "StoredLayout.h"
#include "WindowActions.h"
#include "WorkInProgress.h"

#include <QMainWindow>
#include <memory>

class LanguageEngine;
class QLabel;
class ServerConnectionWatch;
class ContactDialog;
class TopBand;
class QTimer;

// The main window: the banner band with START, the device labels and the commands, and the two
// linked lists below. It builds the widgets and connects them to the classes that do the work:
// the data context (the open database and the fields the commands share) and the import,
// report, chart, editing, restore and settings commands. Each command handler says which.
class TMainUniKXForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainUniKXForm(MainWindowPlaces places = {}, QWidget *parent = nullptr);
    ~TMainUniKXForm() override;

    // --- start-up, shutdown, timer ---
    // Opens the database and everything that reads it; runs once the window is shown.
    void openDatabase();
    void FormClose();
    void Timer1Timer();
    bool startupComplete() const { return startupComplete_; }

    // --- report, PDF and data export (every format) ---
    void btnRaportClick() {
        const WorkInProgress::Scope previewing(work_);
        reports_->showReport();
    }
    void btnExportPDFClick() {
        const WorkInProgress::Scope exporting(work_);
        reports_->exportPdf();
    }
    void btnExportDataClick() {
        const WorkInProgress::Scope exporting(work_);
        reports_->exportData();
    }
    // The three commands; null until start-up has opened the database.
    ReportCommands *reportCommands() const { return reports_->commands(); }

    // --- device import ---
    void ButtonConnectClick();
    bool importRunning() const { return imports_->isRunning(); }
    void btnImportsClick() { imports_->showImportHistory(); }

    // --- lists ---
    void ReloadObjects(const QString &order) { data_->reloadObjects(order); }
    void ReloadResults(const QString &order) { data_->reloadResults(order); }
    void jvdbGrHobjectsCellClick(int row, int position) { listsArea_->objectCellClicked(row, position); }
    void jvdbGrHresultsCellClick(int row, int position) { listsArea_->resultCellClicked(row, position); }
    void JvDBUGTempObjectsTitleBtnClick(int position) { listsArea_->objectTitleClicked(position); }
    void JvDBUGTemp_detailsTitleBtnClick(int position) { listsArea_->resultTitleClicked(position); }
    KxGrid *objectGrid() const { return listsArea_->objectGrid(); }
    KxGrid *resultGrid() const { return listsArea_->resultGrid(); }

    // --- device kinds, banner and language ---
    int GetActLangNbr() const;
    void LangFlagsCombo1ChangeLanguage(int itemIndex);
    void BitBtn1Click();
    void ShowKindBanner();
    void FormResize();
    void JvBitB_CTClick() { selectKind(5); }
    void JvBitB_STClick() { selectKind(6); }
    void JvBitB_PTClick() { selectKind(7); }
    // Sets the kind code and moves the device table to it (when it has such a row).
    void selectKind(int kind);
    LanguageEngine *languageEngine() const { return languageEngine_; }
    ContactDialog *FormKontakt() const { return contactForm_; }

    // --- editing and deletion ---
    void actMynameExecute() { editing_->editDescription(); }
    void ActResuCommentExecute() { editing_->editComment(); }
    void actDelObjectExecute() { editing_->deleteObject(); }
    void actDelRekordExecute() { editing_->deleteMarkedResults(); }
    void btnSelectDateClick();

    // --- chart ---
    void actChartExecute();

    // --- restore points ---
    void actRestorePointExecute() {
        if (restore_)
            restore_->makeByHand();
    }
    void actRestoreExecute() {
        if (restore_)
            restore_->showWindow();
    }
    // Called by the import once the device has identified itself, before anything is stored.
    void restorePointBeforeImport(const QByteArray &deviceSerial) {
        if (restore_)
            restore_->beforeImport(deviceSerial);
    }
    RestorePointCommands *restorePoints() const { return restore_ ? restore_->commands() : nullptr; }

    // --- database settings window ---
    void btnDatabaseClick() {
        if (settings_->chooseDatabase())
            databaseChosen();
    }
    // After the database window's OK: a start-up that found no database is run again with the
    // new choice (a server that is back, a password given now).
    void databaseChosen();

    // --- the parts the window is made of ---
    DataContext &data() const { return *data_; }
    ImportActions *imports() const { return imports_.get(); }
    ReportActions *reports() const { return reports_.get(); }
    ChartActions *chart() const { return chart_.get(); }
    EditingActions *editing() const { return editing_.get(); }
    Database *database() const { return data_->database(); }
    ServerConnectionWatch *connectionWatch() const { return connectionWatch_.get(); }
    DeviceTable *devices() const { return data_->devices(); }
    ConfigTable *config() const { return data_->config(); }
    ListsController *lists() const { return data_->lists(); }
    StoredLayout currentLayout() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildWidgets();
    void createCommands();
    void connectActions();
    void connectTopBand();
    void applyLayout(const StoredLayout &layout);
    void setDataCommandsEnabled(bool enabled);
    void translateListTitles();
    // Dates, numbers and the alphabetical order of the lists in the chosen language.
    void applyLanguageConventions();
    void showBannerAfterFailedStartup();
    // Everything that reads the open database, made at start-up and again after a restore.
    void openDataComponents();
    void closeDataComponents();
    void watchServerConnection();
    void serverConnectionLost();
    void serverConnectionRestored();

    bool shownOnce_ = false;
    bool startupComplete_ = false;
    bool closed_ = false;
    WorkInProgress work_{this};

    std::unique_ptr<DataContext> data_;
    LanguageEngine *languageEngine_ = nullptr;
    std::unique_ptr<SettingsActions> settings_;
    std::unique_ptr<WindowActions> actions_;
    TopBand *topBand_ = nullptr;
    ListsArea *listsArea_ = nullptr;
    std::unique_ptr<ServerConnectionWatch> connectionWatch_;
    QLabel *connectionState_ = nullptr;
    QTimer *timer1_ = nullptr;
    std::unique_ptr<EditingActions> editing_;
    std::unique_ptr<ChartActions> chart_;
    std::unique_ptr<ImportActions> imports_;
    std::unique_ptr<ReportActions> reports_;
    std::unique_ptr<RestoreActions> restore_;
    ContactDialog *contactForm_ = nullptr;
};
