#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Where the import puts what it downloads (the database's object and result procedures).
class ImportStoreSink {
public:
    virtual ~ImportStoreSink() = default;
    // Stores one object of the device and returns its identity (IDOBJ). May throw: the import
    // then ends with that error.
    virtual int storeObject(int kind, int idoInDev, const QString &name) = 0;
    // Stores one result of object idob. May throw: only that result is lost.
    virtual void storeResult(int idob, const QDateTime &when, float value, int dane3) = 0;
    // Once per import, after the device has identified itself and sent a usable object list,
    // before the first object is stored (the program makes its restore point here).
    virtual void beforeStoring(const QByteArray &deviceSerial) { Q_UNUSED(deviceSerial); }
};
