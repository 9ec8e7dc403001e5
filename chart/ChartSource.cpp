#include "ChartSource.h"

#include "QueryTexts.h"
#include "SqlRun.h"

#include <QSqlRecord>
#include <QVariant>

ChartSource::ChartSource(const QSqlDatabase &database)
    : database_(database)
    , markedObjects_(database)
{
}

void ChartSource::openMarkedObjects(int deviceKind, int objectId)
{
    markedObjects_.finish();
    SqlRun::prepare(markedObjects_, QueryTexts::markedObjects());
    markedObjects_.bindValue(QStringLiteral(":IDdev"), deviceKind);
    SqlRun::exec(markedObjects_);
    const int idColumn = markedObjects_.record().indexOf(QStringLiteral("IDOB"));
    while (markedObjects_.next()) {
        if (markedObjects_.value(idColumn).toInt() == objectId)
            return;
    }
    markedObjects_.first();
}

ChartPointList ChartSource::markedResults(int objectId) const
{
    QSqlQuery results(database_);
    results.setForwardOnly(true);
    SqlRun::prepare(results, QueryTexts::resultList(QString()));
    results.bindValue(QStringLiteral(":IDobj"), objectId);
    SqlRun::exec(results);

    const QSqlRecord columns = results.record();
    const int measuredColumn = columns.indexOf(QStringLiteral("DATACZAS"));
    const int valueColumn = columns.indexOf(QStringLiteral("DANE2"));
    const int markColumn = columns.indexOf(QStringLiteral("REZI1"));
    const int commentColumn = columns.indexOf(QStringLiteral("REZC"));

    ChartPointList points;
    while (results.next()) {
        if (results.value(markColumn).toInt() <= 0)
            continue;
        const QVariant measured = results.value(measuredColumn);
        const QVariant value = results.value(valueColumn);
        if (measured.isNull() || value.isNull())
            continue;
        points.add(ChartPoint{measured.toDateTime(), value.toDouble(), results.value(commentColumn).toString()});
    }
    return points;
}
