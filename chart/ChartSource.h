#pragma once

#include "ChartPointList.h"

#include <QSqlDatabase>
#include <QSqlQuery>

// Reads what the chart draws: the marked results of one object, and the marked objects of the
// device (the chart template's object dataset) standing on the charted object.
class ChartSource {
public:
    explicit ChartSource(const QSqlDatabase &database);

    // Opens the marked objects of the device kind and moves to the object; when the object is
    // not marked the query stays on its first row. Throws KxError on a data layer failure.
    void openMarkedObjects(int deviceKind, int objectId);
    QSqlQuery &markedObjects() { return markedObjects_; }

    // The object's results whose mark is above 0, in time order. Results without a time or a
    // value cannot be placed on the chart and are left out.
    ChartPointList markedResults(int objectId) const;

private:
    QSqlDatabase database_;
    QSqlQuery markedObjects_;
};
