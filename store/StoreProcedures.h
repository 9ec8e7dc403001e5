#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// Calls of the database's stored procedures. Each call runs in a transaction of its own and is
// committed before the call returns; failures throw KxError with the data layer's message.
class StoreProcedures {
public:
    explicit StoreProcedures(QSqlDatabase db);

    // P_UPDATEOBIEKT_TEMP: the key (IDOBJ) of the row standing for this device object. `added`,
    // when given, tells whether the procedure made a new row rather than finding one.
    int updateObjectTemp(int idDev, int idoInDev, const QString &nazwaDev, bool *added = nullptr);
    // P_WYNIKI_UI: stores one measurement result of object `idob`; DATACZAS gets the date and
    // time fields of `dataCzas`, whether that QDateTime is local or UTC.
    void addResult(int idob, const QDateTime &dataCzas, float dane2, int dane3);
    // How many results object `idob` has.
    int resultCount(int idob);
    // P_SELECT_OBJECTS / P_SELECT_WYNIKI: SELE 0 marks all, SELE 1 unmarks all.
    void selectObjects(int iddx, int sele);
    void selectResults(int iddx, int sele);
    // P_SELECTDATES: marks the results measured from the start of `from` up to the start of `until`.
    void selectDates(const QDate &from, const QDate &until);

private:
    QSqlDatabase db_;
};
