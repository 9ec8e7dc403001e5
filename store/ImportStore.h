#pragma once

#include "ImportStoreSink.h"
#include "StoreProcedures.h"

// Stores what the device import downloads through the database's object and result procedures.
class ImportStore : public ImportStoreSink {
public:
    explicit ImportStore(QSqlDatabase db);

    int storeObject(int kind, int idoInDev, const QString &name) override;
    void storeResult(int idob, const QDateTime &when, float value, int dane3) override;

private:
    StoreProcedures procedures_;
};
