/*
 * Passes each object and result to the store procedures and counts each one as new or known by
 * that call's own answer. start() clears the counts and finish() returns them.
 */
#include "ImportTally.h"

ImportTally::ImportTally(QSqlDatabase db)
    : procedures_(std::move(db)) {}

void ImportTally::start() {
    counts_ = {};
}

int ImportTally::storeObject(int kind, int idoInDev, const QString &name) {
    bool added = false;
    const int idob = procedures_.updateObjectTemp(kind, idoInDev, name, &added);
    ++(added ? counts_.objectsNew : counts_.objectsKnown);
    return idob;
}

void ImportTally::storeResult(int idob, const QDateTime &when, float value, int dane3) {
    const bool stored = procedures_.addResult(idob, when, value, dane3);
    ++(stored ? counts_.resultsNew : counts_.resultsKnown);
}

ImportTally::Counts ImportTally::finish() {
    return counts_;
}
