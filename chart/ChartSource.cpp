/*
 * Reads the chart's data from the database for the chart window. openMarkedObjects must run first:
 * it leaves the kept query on the charted object's row, or on its first row, and chartedObject
 * then reuses that row instead of querying again. markedResults runs its own query each time it is
 * called. Each marked result becomes a point whose drawn position, value, comment and wall-clock
 * reading come from one row.
 */
#include "ChartSource.h"

#include "QueryTexts.h"
#include "SqlRun.h"
#include "WallClock.h"

#include <QSqlRecord>
#include <QVariant>

ChartSource::ChartSource(const QSqlDatabase &database)
    : database_(database)
    , markedObjects_(database) {}

void ChartSource::openMarkedObjects(int deviceKind, int objectId) {
    // Releases the previous result set so the query can be prepared again when the window is
    // refilled for another object.
    markedObjects_.finish();
    SqlRun::prepare(markedObjects_, QueryTexts::markedObjects());
    markedObjects_.bindValue(QStringLiteral(":IDdev"), deviceKind);
    SqlRun::exec(markedObjects_);
    const int idColumn = markedObjects_.record().indexOf(QStringLiteral("IDOB"));
    // Walks the rows until the charted object's IDOB is found and stops there, leaving the query
    // on that row for the template's dataset.
    while (markedObjects_.next()) {
        if (markedObjects_.value(idColumn).toInt() == objectId)
            return;
    }
    // Reached only when no row matched. On an empty result first() finds no row, so the query
    // stays invalid and chartedObject falls back to its own lookup.
    markedObjects_.first();
}

namespace {
// Copies every column of the current row under its field name; a column name that repeats keeps
// the later column's value.
QHash<QString, QVariant> currentRow(const QSqlQuery &query) {
    QHash<QString, QVariant> row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), query.value(i));
    return row;
}
} // namespace

QHash<QString, QVariant> ChartSource::chartedObject(int objectId) {
    // The marked row is reused only when the query stands on a row and that row is the requested
    // object, so an unmarked object never takes the name of the first marked one.
    if (markedObjects_.isValid() &&
        markedObjects_.value(markedObjects_.record().indexOf(QStringLiteral("IDOB"))).toInt() == objectId)
        return currentRow(markedObjects_);
    QSqlQuery object(database_);
    SqlRun::prepare(object, QueryTexts::object());
    object.bindValue(QStringLiteral(":IDobj"), objectId);
    SqlRun::exec(object);
    return object.next() ? currentRow(object) : QHash<QString, QVariant>();
}

ChartPointList ChartSource::markedResults(int objectId) const {
    QSqlQuery results(database_);
    // The rows are read once, front to back, so the query need not keep them for going back.
    results.setForwardOnly(true);
    // The column indexes below follow the order of this select list and must change with it.
    SqlRun::prepare(results, QueryTexts::markedResults(QStringLiteral("DATACZAS, DANE2, REZC")));
    results.bindValue(QStringLiteral(":IDobj"), objectId);
    SqlRun::exec(results);

    constexpr int measuredColumn = 0;
    constexpr int valueColumn = 1;
    constexpr int commentColumn = 2;
    ChartPointList points;
    while (results.next()) {
        const QVariant measured = results.value(measuredColumn);
        const QVariant value = results.value(valueColumn);
        if (measured.isNull() || value.isNull())
            continue;
        // A reading inside a daylight-saving gap has no local time of its own: it is drawn where
        // the local clock goes on after the jump, and read as sent.
        const QDateTime asRead = measured.toDateTime();
        const QDateTime drawnAt =
            asRead.isValid() ? asRead : QDateTime::fromMSecsSinceEpoch(asRead.toMSecsSinceEpoch());
        points.add(ChartPoint{drawnAt, value.toDouble(), results.value(commentColumn).toString(),
                              WallClock::fields(asRead)});
    }
    return points;
}
