#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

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
    // Store the text only when the row still holds `before` (no text counts as empty): another
    // program may have changed it while this one edited. Returns the text stored now when it
    // differs from `before` (and stores nothing then); nothing when stored or when the row is gone.
    std::optional<QString> replaceObjectDescription(int idob, const QString &before, const QString &opis);
    std::optional<QString> replaceResultComment(int idwyn, const QString &before, const QString &rezc);
    void deleteResult(int idwyn);
    void deleteObject(int idob);

private:
    void update(const QString &text, const QVariant &value, int key);
    std::optional<QString> replaceText(const QString &table, const QString &column, const QString &keyColumn,
                                       int key, const QString &before, const QString &text);

    QSqlDatabase db_;
};
