#pragma once

#include "BusyCursor.h"
#include "ImportSummary.h"
#include "ImportTally.h"
#include "ImportView.h"

#include <QElapsedTimer>
#include <optional>

class ImportWindow;
class LanguageEngine;
class QLabel;
class QWidget;
class ImportProgressWindow;

// The main window's side of the device import: the progress window, the busy pointer and the
// device labels it changes itself; everything else goes through the window's ImportWindow.
class ImportWindowView : public ImportView {
public:
    struct Widgets {
        QWidget *owner = nullptr; // the progress window is centred over it
        ImportProgressWindow *progress = nullptr;
        QLabel *deviceName = nullptr;
        QLabel *serialNumber = nullptr;
        QLabel *firmware = nullptr;
    };

    ImportWindowView(ImportWindow &window, const Widgets &widgets, LanguageEngine &language);

    void setLabelVisible(ProgressLabel label, bool visible) override;
    void processEvents() override;
    void showProgressWindow() override;
    void hideProgressWindow() override;
    void setProgress(int position) override;
    void setBusyCursor(bool busy) override;
    void setDeviceIdentified(bool identified) override;
    void showDeviceIdentity(const QByteArray &serialNumber, const QByteArray &firmware) override;
    void setDeviceKind(int kind) override;
    void finishImport(int kind) override;
    void showConnectionProblem(const ConnectionDiagnosis &diagnosis) override;

    // The import that just ended, when the device identified itself in it: the device, when it
    // started and how long it took, what came in (as reported by the import, with `stored`, the
    // store's count of new and known rows) and how it ended (`outcome` when it neither reached
    // its end nor was stopped nor lost the line).
    std::optional<ImportSummary> endImport(ImportSummary::Outcome outcome, const ImportTally::Counts &stored);
    bool kindIsShown(int kind) const override;
    void reportCounts(const ImportCounts &counts) override;

private:
    ImportWindow &window_;
    Widgets widgets_;
    LanguageEngine &language_;
    std::optional<BusyCursor> busyCursor_;
    ImportSummary summary_;
    QElapsedTimer running_;
    bool identified_ = false;
    bool completed_ = false;
    std::optional<ImportCounts> counts_;
};
