#pragma once

#include "ImportStoreSink.h"
#include "KxError.h"

#include <QList>
#include <functional>

// An in-memory store for the import: keeps what it is given, and can be told to fail.
class MemoryStore : public ImportStoreSink {
public:
    struct Object {
        int kind;
        int idoInDev;
        QString name;
    };
    struct Result {
        int idob;
        QDateTime when;
        float value;
        int dane3;
    };

    QList<Object> objects;
    QList<Result> results;
    int failingObject = -1; // position of the object whose storing fails
    std::function<bool(float value)> rejectValue;

    static int identityOf(int position) { return 1000 + position; }

    int storeObject(int kind, int idoInDev, const QString &name) override {
        if (objects.size() == failingObject)
            throw KxError(QStringLiteral("database error"));
        objects.append({kind, idoInDev, name});
        return identityOf(int(objects.size()) - 1);
    }
    void storeResult(int idob, const QDateTime &when, float value, int dane3) override {
        if (rejectValue && rejectValue(value))
            throw KxError(QStringLiteral("result rejected"));
        results.append({idob, when, value, dane3});
    }
};
