#pragma once

#include "StoreProcedures.h"

// The import's calls of the object and result procedures, counting how many of the objects and
// results were new to the database and how many it held already. The procedures decide that
// themselves; the tally reads it off around their calls: an object is new when the call issued
// its key, and an object's new results are the growth of its result count over the run of its
// results (an object's results are stored one after another). Two counts per object, nothing per
// result, so the counting costs the import next to nothing.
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
    // The counts so far, with the results of the last object counted.
    Counts finish();

private:
    void closeObjectRun();

    StoreProcedures procedures_;
    Counts counts_;
    bool inRun_ = false;
    int runObject_ = 0;
    int countBefore_ = 0;
    int storedInRun_ = 0;
};
