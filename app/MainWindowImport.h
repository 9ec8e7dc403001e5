#pragma once

#include "BusyCursor.h"
#include "ImportStoreSink.h"
#include "ImportView.h"
#include "StoreProcedures.h"

#include <optional>

class TMainUniKXForm;

// What the device import sees of the program: the main window's progress window, labels, kind
// and lists, and the database's object and result procedures.
class MainWindowImport : public ImportView, public ImportStoreSink {
public:
    MainWindowImport(TMainUniKXForm &window, QSqlDatabase db);
    ~MainWindowImport() override;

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

    int storeObject(int kind, int idoInDev, const QString &name) override;
    void storeResult(int idob, const QDateTime &when, float value, int dane3) override;

private:
    TMainUniKXForm &window_;
    StoreProcedures procedures_;
    std::optional<BusyCursor> busyCursor_;
};
