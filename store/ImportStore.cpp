/*
 * Implements ImportStoreSink by forwarding objects and results to StoreProcedures, returning the
 * object key from updateObjectTemp. It also runs the optional beforeStoring_ callback, which does
 * nothing when unset.
 */
#include "ImportStore.h"

ImportStore::ImportStore(QSqlDatabase db)
    : procedures_(std::move(db)) {}

int ImportStore::storeObject(int kind, int idoInDev, const QString &name) {
    return procedures_.updateObjectTemp(kind, idoInDev, name);
}

void ImportStore::storeResult(int idob, const QDateTime &when, float value, int dane3) {
    procedures_.addResult(idob, when, value, dane3);
}

void ImportStore::beforeStoring(const QByteArray &deviceSerial) {
    if (beforeStoring_)
        beforeStoring_(deviceSerial);
}
