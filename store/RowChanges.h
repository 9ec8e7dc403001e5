#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Writes back single-row changes by key and deletes rows by key, each committed at once.
class RowChanges {
public:
    explicit RowChanges(QSqlDatabase db);

    void setObjectMark(int idob, int rezi2);
    void setObjectDescription(int idob, const QString &opis);
    void setObjectPicture(int idob, const QByteArray &jpeg);
    void setResultMark(int idwyn, int rezi1);
    void setResultComment(int idwyn, const QString &rezc);
    void setLanguage(int idd, int lang);
    void deleteResult(int idwyn);
    void deleteObject(int idob);

private:
    void update(const QString &text, const QVariant &value, int key);

    QSqlDatabase db_;
};
