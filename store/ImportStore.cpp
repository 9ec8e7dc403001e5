#include "ImportStore.h"

ImportStore::ImportStore(QSqlDatabase db)
    : procedures_(std::move(db)) {}

int ImportStore::storeObject(int kind, int idoInDev, const QString &name) {
    return procedures_.updateObjectTemp(kind, idoInDev, name);
}

void ImportStore::storeResult(int idob, const QDateTime &when, float value, int dane3) {
    // The device's clock reading is stored as it is, as a local date and time.
    procedures_.addResult(idob, QDateTime(when.date(), when.time()), value, dane3);
}
