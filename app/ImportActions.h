#pragma once

#include "ImportSummary.h"
#include "ImportSummaryBuilder.h"
#include "ImportWindow.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class CommandExchange;
class ConnectionDiagnostics;
class DataContext;
class DeviceDiscovery;
class DeviceImport;
class ImportHistory;
class ImportStore;
class ImportWindowView;
class LanguageEngine;
class LinuxSystemProbe;
class QLabel;
class QWidget;
class TConnectionForm;
class TImportHistoryForm;
class TImportSummaryForm;
class ImportProgressWindow;

// The device import of the main window (START) with its progress window, the advice after an
// import that found no device, the summary after one in which the device identified itself, and
// the list of past imports. What the import changes in the window's data goes to the data
// context; the banner follows the device's kind through deviceKindShown.
class ImportActions : public QObject, private ImportWindow {
    Q_OBJECT

public:
    struct DeviceLabels {
        QLabel *name;
        QLabel *serialNumber;
        QLabel *firmware;
    };

    ImportActions(QWidget *window, LanguageEngine &language, DataContext &data, DeviceLabels labels);
    ~ImportActions() override;

    // Called once the device has identified itself, before anything is stored.
    void setBeforeStoring(std::function<void(const QByteArray &deviceSerial)> work);

    // Made on the open database, and again after a restore.
    void open();
    void close();

    // Whether START would begin an import now: the database is open and none runs.
    bool canStart() const;
    // The import, then its summary (after the error, when one ended it).
    void run();
    bool isRunning() const;
    // Asks a running import to stop at its next safe point.
    void requestStop();
    // Keeps the summary of an import and shows it.
    void showImportSummary(const ImportSummary &summary);
    // The list of past imports.
    void showImportHistory();

    ImportHistory *importHistory() const { return history_.get(); }
    ImportProgressWindow *ProgresForm() const { return progress_; }
    TConnectionForm *ConnectionForm() const { return connectionForm_; }
    TImportSummaryForm *ImportSummaryForm() const { return summaryForm_; }
    TImportHistoryForm *ImportHistoryForm() const { return historyForm_; }

signals:
    // The window's kind became the device's.
    void deviceKindShown();

private:
    void setDeviceIdentified(bool identified) override;
    void setDeviceFirmware(const QByteArray &firmware) override;
    void showDeviceKind(int kind) override;
    void showImportedObjects(int kind) override;
    void showConnectionProblem(const ConnectionDiagnosis &diagnosis) override;
    bool listsShowKind(int kind) const override;
    // The summary of the import that just ended, with the store's counts of new rows.
    std::optional<ImportSummary> endImport(ImportSummary::Outcome outcome);

    QWidget *window_;
    LanguageEngine &language_;
    DataContext &data_;
    DeviceLabels labels_;
    std::function<void(const QByteArray &)> beforeStoring_;
    ImportSummaryBuilder summary_;
    ImportProgressWindow *progress_;
    TConnectionForm *connectionForm_;
    TImportSummaryForm *summaryForm_;
    TImportHistoryForm *historyForm_;
    std::unique_ptr<ImportStore> store_;
    std::unique_ptr<ImportWindowView> view_;
    std::unique_ptr<DeviceDiscovery> discovery_;
    std::unique_ptr<CommandExchange> exchange_;
    std::unique_ptr<DeviceImport> import_;
    std::unique_ptr<LinuxSystemProbe> systemProbe_;
    std::unique_ptr<ConnectionDiagnostics> diagnostics_;
    std::unique_ptr<ImportHistory> history_;
};
