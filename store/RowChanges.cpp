#include "RowChanges.h"

#include "SqlRun.h"

#include <QSqlQuery>

RowChanges::RowChanges(QSqlDatabase db)
    : db_(std::move(db)) {}

void RowChanges::update(const QString &text, const QVariant &value, int key) {
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        SqlRun::prepare(query, text);
        query.bindValue(0, value);
        query.bindValue(1, key);
        SqlRun::exec(query);
        query.finish();
    });
}

void RowChanges::setObjectMark(int idob, int rezi2) {
    update("update OBIEKTY set REZI2 = ? where IDOB = ?", rezi2, idob);
}

void RowChanges::setObjectDescription(int idob, const QString &opis) {
    update("update OBIEKTY set OPIS = ? where IDOB = ?", opis, idob);
}

void RowChanges::setObjectPicture(int idob, const QByteArray &jpeg) {
    update("update OBIEKTY set OBRAZEK = ? where IDOB = ?", jpeg, idob);
}

void RowChanges::setResultMark(int idwyn, int rezi1) {
    update("update WYNIKI set REZI1 = ? where IDWYN = ?", rezi1, idwyn);
}

void RowChanges::setResultComment(int idwyn, const QString &rezc) {
    update("update WYNIKI set REZC = ? where IDWYN = ?", rezc, idwyn);
}

void RowChanges::setLanguage(int idd, int lang) {
    update("update KONFIGURACJA set LANG = ? where IDD = ?", lang, idd);
}

void RowChanges::deleteResult(int idwyn) {
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        SqlRun::prepare(query, "delete from WYNIKI where IDWYN = ?");
        query.bindValue(0, idwyn);
        SqlRun::exec(query);
        query.finish();
    });
}

void RowChanges::deleteObject(int idob) {
    SqlRun::committed(db_, [&] {
        QSqlQuery query(db_);
        SqlRun::prepare(query, "delete from OBIEKTY where IDOB = ?");
        query.bindValue(0, idob);
        SqlRun::exec(query);
        query.finish();
    });
}
