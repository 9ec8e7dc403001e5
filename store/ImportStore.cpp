#include "ImportStore.h"

ImportStore::ImportStore(QSqlDatabase db)
    : tally_(std::move(db)) {}

void ImportStore::startCounting() {
    tally_.start();
}

int ImportStore::storeObject(int kind, int idoInDev, const QString &name) {
    return tally_.storeObject(kind, idoInDev, name);
}

void ImportStore::storeResult(int idob, const QDateTime &when, float value, int dane3) {
    tally_.storeResult(idob, when, value, dane3);
}

ImportTally::Counts ImportStore::finishCounting() {
    return tally_.finish();
}

void ImportStore::beforeStoring(const QByteArray &deviceSerial) {
    if (beforeStoring_)
        beforeStoring_(deviceSerial);
}
