#pragma once

#include <QByteArray>

// What the device import changes in the main window besides the widgets its view holds.
class ImportWindow {
public:
    // A device has identified itself in this import (the labels stay until the next import).
    virtual void setDeviceIdentified(bool identified) = 0;
    virtual void setDeviceFirmware(const QByteArray &firmware) = 0;
    // The device's kind becomes the window's kind and its banner is shown.
    virtual void showDeviceKind(int kind) = 0;
    // After a good download: the lists move to this kind and are read again.
    virtual void showImportedObjects(int kind) = 0;
    // Whether the lists can show objects of this kind (the device table has a row for it).
    virtual bool listsShowKind(int kind) const = 0;

protected:
    ~ImportWindow() = default;
};
