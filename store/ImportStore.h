#pragma once

#include "ImportStoreSink.h"
#include "StoreProcedures.h"

#include <functional>

// Stores what the device import downloads through the database's object and result procedures.
class ImportStore : public ImportStoreSink {
public:
    explicit ImportStore(QSqlDatabase db);

    int storeObject(int kind, int idoInDev, const QString &name) override;
    void storeResult(int idob, const QDateTime &when, float value, int dane3) override;
    void beforeStoring(const QByteArray &deviceSerial) override;
    // What runs once per import before its first object is stored (the program's restore point).
    void setBeforeStoring(std::function<void(const QByteArray &deviceSerial)> work) {
        beforeStoring_ = std::move(work);
    }

private:
    StoreProcedures procedures_;
    std::function<void(const QByteArray &)> beforeStoring_;
};
