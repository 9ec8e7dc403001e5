#pragma once

#include "ImportCounts.h"
#include "ProgressView.h"

#include <QByteArray>

// What the import shows while it runs: the progress window, the mouse pointer and the main
// window's device labels, kind banner and lists.
class ImportView : public ProgressView {
public:
    virtual void showProgressWindow() = 0;
    virtual void hideProgressWindow() = 0;
    virtual void setProgress(int position) = 0;
    virtual void setBusyCursor(bool busy) = 0;
    // FlagaJest: a device has identified itself in this import.
    virtual void setDeviceIdentified(bool identified) = 0;
    // DevFirmWare and the labels LabSN, LabFV and LabNazwa (the device's display name).
    virtual void showDeviceIdentity(const QByteArray &serialNumber, const QByteArray &firmware) = 0;
    // RodzajZwierzaka and the kind banner.
    virtual void setDeviceKind(int kind) = 0;
    // After a good download: move the device table to this kind and reload the object list.
    virtual void finishImport(int kind) = 0;
    // Whether the lists can show objects of this kind (the device table has a row for it).
    virtual bool kindIsShown(int kind) const = 0;
    // Called once per import whose device identified itself, when the download is over and
    // before the closing lines are shown: what was read and how it ended. The lines LabLost and
    // LabSkipped take their figures from here.
    virtual void reportCounts(const ImportCounts &counts) = 0;
};
