#pragma once

#include "ImportStoreSink.h"
#include "ImportTally.h"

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

private:
    ImportTally tally_;
};
