#pragma once

#include "ImportStoreSink.h"
#include "ImportTally.h"

#include <functional>

// Stores what the device import downloads through the database's object and result procedures,
// counting how many of the objects and results were new to the database.
class ImportStore : public ImportStoreSink {
public:
    explicit ImportStore(QSqlDatabase db);

    // Before an import: forgets the previous import's counts.
    void startCounting();
    int storeObject(int kind, int idoInDev, const QString &name) override;
    void storeResult(int idob, const QDateTime &when, float value, int dane3) override;
    // After an import: how many of what it stored was new and how much was there already.
    ImportTally::Counts finishCounting();
    void beforeStoring(const QByteArray &deviceSerial) override;
    // What runs once per import before its first object is stored (the program's restore point).
    void setBeforeStoring(std::function<void(const QByteArray &deviceSerial)> work) {
        beforeStoring_ = std::move(work);
    }

private:
    ImportTally tally_;
    std::function<void(const QByteArray &)> beforeStoring_;
};
