#pragma once

#include "StoreProcedures.h"

// The import's calls of the object and result procedures, counting how many of the objects and
// results this import stored and how many the database held already. Each call tells whether its
// own transaction wrote the row, so what an import on another computer stores at the same time is
// never counted here.
class ImportTally {
public:
    struct Counts {
        int objectsNew = 0;
        int objectsKnown = 0;
        int resultsNew = 0;
        int resultsKnown = 0;
    };

    explicit ImportTally(QSqlDatabase db);

    // Forgets the counts of the previous import.
    void start();
    int storeObject(int kind, int idoInDev, const QString &name);
    // May throw: the result is then not counted.
    void storeResult(int idob, const QDateTime &when, float value, int dane3);
    // The counts so far.
    Counts finish();

private:
    StoreProcedures procedures_;
    Counts counts_;
};
