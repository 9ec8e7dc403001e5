#pragma once

#include "BusyCursor.h"
#include "ImportView.h"

#include <optional>

class ImportSummaryBuilder;
class ImportWindow;
class LanguageEngine;
class QLabel;
class QWidget;
class ImportProgressWindow;

// The main window's side of the device import: the progress window, the busy pointer and the
// device labels it changes itself; everything else goes through the window's ImportWindow. What
// the import reports is also handed to the summary of the import.
class ImportWindowView : public ImportView {
public:
    struct Widgets {
        QWidget *owner = nullptr; // the progress window is centred over it
        ImportProgressWindow *progress = nullptr;
        QLabel *deviceName = nullptr;
        QLabel *serialNumber = nullptr;
        QLabel *firmware = nullptr;
    };

    ImportWindowView(ImportWindow &window, const Widgets &widgets, LanguageEngine &language,
                     ImportSummaryBuilder &summary);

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

    bool kindIsShown(int kind) const override;
    void reportCounts(const ImportCounts &counts) override;

private:
    ImportWindow &window_;
    Widgets widgets_;
    LanguageEngine &language_;
    std::optional<BusyCursor> busyCursor_;
    ImportSummaryBuilder &summary_;
};
