#pragma once

#include "ChartPointList.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// Reads what the chart draws: the marked results of one object, and the marked objects of the
// device (the chart template's object dataset) standing on the charted object.
class ChartSource {
public:
    explicit ChartSource(const QSqlDatabase &database);

    // Opens the marked objects of the device kind and moves to the object; when the object is
    // not marked the query stays on its first row. Throws KxError on a data layer failure.
    void openMarkedObjects(int deviceKind, int objectId);
    QSqlQuery &markedObjects() { return markedObjects_; }

    // The charted object's fields by column name: the marked objects' current row when it is
    // that object, else the object's own row (an unmarked object is charted under its own name,
    // not under the first marked one). Empty when the object does not exist.
    QHash<QString, QVariant> chartedObject(int objectId);

    // The object's marked results, in time order. Results without a time or a
    // value cannot be placed on the chart and are left out.
    ChartPointList markedResults(int objectId) const;

private:
    QSqlDatabase database_;
    QSqlQuery markedObjects_;
};
