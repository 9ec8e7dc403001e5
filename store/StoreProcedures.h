#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <utility>

// Calls of the database's stored procedures. Each call runs in a transaction of its own and is
// committed before the call returns; failures throw KxError with the data layer's message.
class StoreProcedures {
public:
    explicit StoreProcedures(QSqlDatabase db);

    // P_UPDATEOBIEKT_TEMP: the key (IDOBJ) of the row standing for this device object. `added`,
    // when given, tells whether this call made a new row rather than finding one, also when
    // another program stores the same object at the same moment.
    int updateObjectTemp(int idDev, int idoInDev, const QString &nazwaDev, bool *added = nullptr);
    // P_WYNIKI_UI: stores one measurement result of object `idob`; DATACZAS gets the date and
    // time fields of `dataCzas`, whether that QDateTime is local or UTC. True when this call
    // stored it, false when the database held it already.
    bool addResult(int idob, const QDateTime &dataCzas, float dane2, int dane3);
    // P_SELECT_OBJECTS / P_SELECT_WYNIKI: SELE 0 marks all, SELE 1 unmarks all.
    void selectObjects(int iddx, int sele);
    void selectResults(int iddx, int sele);
    // P_SELECTDATES: marks the results measured from the start of `from` up to the start of `until`.
    void selectDates(const QDate &from, const QDate &until);

private:
    bool writtenByThisTransaction(const QString &table, const QString &condition,
                                  const QList<std::pair<QString, QVariant>> &values);

    QSqlDatabase db_;
};
