#include "ImportTally.h"

ImportTally::ImportTally(QSqlDatabase db)
    : procedures_(std::move(db)) {}

void ImportTally::start() {
    counts_ = {};
    inRun_ = false;
}

int ImportTally::storeObject(int kind, int idoInDev, const QString &name) {
    bool added = false;
    const int idob = procedures_.updateObjectTemp(kind, idoInDev, name, &added);
    ++(added ? counts_.objectsNew : counts_.objectsKnown);
    return idob;
}

void ImportTally::storeResult(int idob, const QDateTime &when, float value, int dane3) {
    if (!inRun_ || idob != runObject_) {
        closeObjectRun();
        countBefore_ = procedures_.resultCount(idob);
        runObject_ = idob;
        storedInRun_ = 0;
        inRun_ = true;
    }
    procedures_.addResult(idob, when, value, dane3);
    ++storedInRun_;
}

void ImportTally::closeObjectRun() {
    if (!inRun_)
        return;
    inRun_ = false;
    const int added = procedures_.resultCount(runObject_) - countBefore_;
    counts_.resultsNew += added;
    counts_.resultsKnown += storedInRun_ - added;
}

ImportTally::Counts ImportTally::finish() {
    closeObjectRun();
    return counts_;
}
