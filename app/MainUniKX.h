#pragma once

#include "DatabaseTarget.h"
#include "DeviceLinkState.h"
#include "ImportSummary.h"
#include "ImportWindow.h"
#include "ServerLogin.h"
#include "StoredLayout.h"

#include <QImage>
#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>

class CommandExchange;
class ConnectionDiagnostics;
class LinuxSystemProbe;
class TConnectionForm;
class TImportHistoryForm;
class TImportSummaryForm;
class ImportHistory;
struct ConnectionDiagnosis;
class ConfigTable;
class DeviceDiscovery;
class DeviceImport;
class ImportStore;
class ImportWindowView;
class MeasurementReport;
class ReportCommands;
struct ReportSubject;
class tftdichip;
class EditingCommands;
class TextEditDialog;
class ChartWindow;
class ImportProgressWindow;
class DeleteConfirmationDialog;
class Database;
class DeviceTable;
class KxGrid;
class LangFlagsCombo;
class LanguageEngine;
class ContactDialog;
class TInfoForm;
class ListsController;
class RestorePointCommands;
class QAction;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QTimer;
class SpreadsheetProbe;
class QToolButton;

// Where the main window finds its files; the defaults are the program's folder and the user's
// settings file, tests point them elsewhere.
struct MainWindowPlaces {
    QString programPath;                            // folder of the program's files, ending in a separator
    QString settingsFile;                           // KorvaKX.cfp
    std::shared_ptr<SpreadsheetProbe> spreadsheets; // presence of the spreadsheet programs
    QString databaseFile = {};                      // KRVbase.fb in programPath unless given
    QString databaseSchema = {};                    // makes databaseFile at start-up when absent, if given
    // The command line's choice, which wins over the settings file: a server database, or the
    // embedded file (no host) when --database names one.
    std::optional<DatabaseTarget> commandLineDatabase{};
    ServerLogin::AskPassword askPassword{}; // the password question; a dialog when empty
};

// The main window: the banner band with START, the device labels and the commands, and the two
// linked lists below. Its fields hold the state the commands share; the device import changes
// it through its view (ImportWindowView) and the narrow ImportWindow interface.
class TMainUniKXForm : public QMainWindow, private ImportWindow {
    Q_OBJECT

public:
    explicit TMainUniKXForm(MainWindowPlaces places = {}, QWidget *parent = nullptr);
    ~TMainUniKXForm() override;

    // --- shared fields ---
    QString ProgramPath;
    tftdichip *FtdiRS = nullptr;
    // ListaPPDev, USBPortSerial and FlagaStop, shared by the device search and the import.
    DeviceLinkState deviceLink;
    bool FlagaJest = false;
    QByteArray DevFirmWare;
    int RodzajZwierzaka = 0;
    std::array<QString, 4> LastSortString;
    bool FlSelect_OT = false;
    bool FlSelect_WT = false;
    QImage JpegImagePuste;
    bool IsExcelExport = false;
    bool IsOpenOffExport = false;

    // --- start-up, shutdown, timer ---
    void FormShow();
    void FormClose();
    void Timer1Timer();
    bool startupComplete() const { return startupComplete_; }

    // --- report, PDF and data export ---
    void btnRaportClick();
    void btnExportPDFClick();
    void btnExportXLSClick();
    MeasurementReport *frxReport1() const { return report_.get(); }
    // The three commands; null until start-up has opened the database.
    ReportCommands *reportCommands() const { return reportCommands_.get(); }

    // --- device import ---
    void ButtonConnectClick();
    bool importRunning() const;
    // After an import that found no device: why, and what to do.
    void showConnectionProblem(const ConnectionDiagnosis &diagnosis) override;
    // After an import in which the device identified itself: keeps its summary and shows it.
    void showImportSummary(const ImportSummary &summary);
    // The list of past imports.
    void btnImportsClick();
    ImportHistory *importHistory() const { return importHistory_.get(); }

    // --- lists ---
    void ReloadObjects(const QString &order);
    void ReloadResults(const QString &order);
    void jvdbGrHobjectsCellClick(int row, int position);
    void jvdbGrHresultsCellClick(int row, int position);
    void JvDBUGTempObjectsTitleBtnClick(int position);
    void JvDBUGTemp_detailsTitleBtnClick(int position);
    ListsController *lists() const { return lists_.get(); }
    KxGrid *objectGrid() const { return objectGrid_; }
    KxGrid *resultGrid() const { return resultGrid_; }

    // --- device kinds and banner ---
    int GetActLangNbr() const;
    void LangFlagsCombo1ChangeLanguage(int itemIndex);
    void BitBtn1Click();
    LanguageEngine *languageEngine() const { return languageEngine_; }
    LangFlagsCombo *LangFlagsCombo1 = nullptr;

    // --- editing and deletion ---
    void actMynameExecute();
    void ActResuCommentExecute();
    void actDelObjectExecute();
    void actDelRekordExecute();
    void btnSelectDateClick();

    // --- chart ---
    void actChartExecute();

    // --- restore points ---
    void actRestorePointExecute();
    void actRestoreExecute();
    // Called by the import once the device has identified itself, before anything is stored.
    void restorePointBeforeImport(const QByteArray &deviceSerial);
    RestorePointCommands *restorePoints() const { return restorePoints_.get(); }
    // --- database settings window ---
    void btnDatabaseClick();
    // After the database window's OK: a start-up that found no database is run again with the
    // new choice (a server that is back, a password given now).
    void databaseChosen();

    // --- secondary windows, created once and reused ---
    TextEditDialog *FormEditName = nullptr;
    ChartWindow *WykresForm = nullptr;
    ImportProgressWindow *ProgresForm = nullptr;
    DeleteConfirmationDialog *PytForm = nullptr;
    TInfoForm *InfoForm = nullptr;
    ContactDialog *FormKontakt = nullptr;
    TConnectionForm *ConnectionForm = nullptr;
    TImportSummaryForm *ImportSummaryForm = nullptr;
    TImportHistoryForm *ImportHistoryForm = nullptr;
    void ShowKindBanner();
    void FormResize();
    void JvBitB_CTClick();
    void JvBitB_STClick();
    void JvBitB_PTClick();
    // Sets the kind code and moves the device table to it (when it has such a row).
    void selectKind(int kind);

    Database *database() const { return database_.get(); }
    DeviceTable *devices() const { return devices_.get(); }
    ConfigTable *config() const { return config_.get(); }
    StoredLayout currentLayout() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setDeviceIdentified(bool identified) override;
    void setDeviceFirmware(const QByteArray &firmware) override;
    void showDeviceKind(int kind) override;
    void showImportedObjects(int kind) override;
    // The summary of the import that just ended, with the store's counts of new rows.
    std::optional<ImportSummary> endImport(ImportSummary::Outcome outcome);
    bool listsShowKind(int kind) const override;

    QWidget *buildTopBand();
    QWidget *buildLowerArea();
    void buildActions();
    void applyLayout(const StoredLayout &layout);
    void setDataCommandsEnabled(bool enabled);
    void connectLists();
    void placeRightAnchored();
    void translateListTitles();
    // Dates, numbers and the alphabetical order of the lists in the chosen language.
    void applyLanguageConventions();
    void showBannerAfterFailedStartup();
    void setDesignHints();
    void layoutTopBand();
    void createSecondaryWindows();
    ReportSubject reportSubject() const;
    // Everything that reads the open database, made at start-up and again after a restore.
    void openDataComponents();
    void closeDataComponents();
    void makeReportCommands();
    ServerLogin::AskPassword askPassword();

    MainWindowPlaces places_;
    bool shownOnce_ = false;
    bool startupComplete_ = false;
    bool closed_ = false;
    // Work that handles events while it runs (an import, the preview, the chart, an export's
    // progress window) uses the window's data until it ends: a close asked for meanwhile (the
    // close button, a termination signal) waits for that end.
    class WorkInProgress {
    public:
        explicit WorkInProgress(TMainUniKXForm &window);
        ~WorkInProgress();
        WorkInProgress(const WorkInProgress &) = delete;
        WorkInProgress &operator=(const WorkInProgress &) = delete;

    private:
        TMainUniKXForm &window_;
    };
    int workInProgress_ = 0;
    bool closeWhenDone_ = false; // a close was asked for while work ran

    std::unique_ptr<Database> database_;
    std::unique_ptr<DeviceTable> devices_;
    std::unique_ptr<ConfigTable> config_;
    std::unique_ptr<ListsController> lists_;
    std::unique_ptr<EditingCommands> editing_;
    std::unique_ptr<ImportStore> importStore_;
    std::unique_ptr<ImportWindowView> importView_;
    std::unique_ptr<DeviceDiscovery> discovery_;
    std::unique_ptr<CommandExchange> exchange_;
    std::unique_ptr<DeviceImport> import_;
    std::unique_ptr<LinuxSystemProbe> systemProbe_;
    std::unique_ptr<ConnectionDiagnostics> diagnostics_;
    std::unique_ptr<ImportHistory> importHistory_;
    std::unique_ptr<MeasurementReport> report_;
    std::unique_ptr<ReportCommands> reportCommands_;
    std::unique_ptr<RestorePointCommands> restorePoints_;

    QWidget *topBand_ = nullptr;
    QPushButton *buttonConnect_ = nullptr;
    QLabel *labNazwa_ = nullptr;
    QLabel *labSN_ = nullptr;
    QLabel *labFV_ = nullptr;
    QFrame *shape3_ = nullptr;
    QList<QWidget *> deviceLabels_; // Shape3, Label1, Label3, Label4, Label5, Label6, LabNazwa, LabSN, LabFV
    QList<QWidget *> dataCommands_;
    QAction *actDelObject_ = nullptr;
    QAction *actChart_ = nullptr;
    QAction *actMyname_ = nullptr;
    QAction *actDelRekord_ = nullptr;
    QAction *actResuComment_ = nullptr;
    QList<QAction *> dataActions_;
    QPushButton *contactButton_ = nullptr;
    QPushButton *restorePointsButton_ = nullptr;
    LanguageEngine *languageEngine_ = nullptr;
    QDateEdit *dtpDataOd_ = nullptr;
    QDateEdit *dtpDataDo_ = nullptr;
    QSplitter *splitter_ = nullptr;
    QWidget *panel3_ = nullptr;
    KxGrid *objectGrid_ = nullptr;
    KxGrid *resultGrid_ = nullptr;
    QTimer *timer1_ = nullptr;
};
