#pragma once

#include "RowChanges.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The data changes behind the editing and deletion commands of the two lists. Every row change
// is committed by itself before the next one starts, so an error keeps what was done before it.
// Failures throw KxError with the data layer's message.
class ListDataChanges {
public:
    static constexpr int descriptionWidth = 250; // OBIEKTY.OPIS
    static constexpr int commentWidth = 250;     // WYNIKI.REZC

    explicit ListDataChanges(QSqlDatabase db);

    // Store the editor's text, cut to the column's width (pasted text can be longer).
    void storeDescription(int idob, const QString &text);
    void storeComment(int idwyn, const QString &text);

    bool hasResults(int idob);

    // Deletes every result of the object, one at a time, then the object itself.
    // Returns the number of results deleted.
    int deleteObject(int idob);

    // Deletes the object's results whose REZI1 is greater than 0 and keeps the others.
    // Returns the number deleted.
    int deleteMarkedResults(int idob);

private:
    // Keys of the object's results in list order, read completely before any of them is deleted.
    QList<int> resultKeys(int idob, bool markedOnly);

    QSqlDatabase db_;
    RowChanges rows_;
};
