#pragma once

#include "RowChanges.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The data changes behind the editing, marking and deletion commands of the two lists: the one
// way the lists change stored rows. Every row change is committed by itself before the next one
// starts, so an error keeps what was done before it. Failures throw KxError with the data layer's
// message.
class ListDataChanges {
public:
    static constexpr int descriptionWidth = 250; // OBIEKTY.OPIS
    static constexpr int commentWidth = 250;     // WYNIKI.REZC

    explicit ListDataChanges(QSqlDatabase db);

    // Store the editor's text, cut to the column's width (pasted text can be longer).
    void storeDescription(int idob, const QString &text);
    void storeComment(int idwyn, const QString &text);
    // The same, but only when the stored text is still `before`; otherwise nothing is stored and
    // the text another program stored meanwhile is returned.
    std::optional<QString> replaceDescription(int idob, const QString &before, const QString &text);
    std::optional<QString> replaceComment(int idwyn, const QString &before, const QString &text);

    // A click in the mark column: the object's or the result's mark becomes `mark` (0 or 1).
    void setObjectMark(int idob, int mark);
    void setResultMark(int idwyn, int mark);
    // A click on the mark column's title: every object of the device kind, or every result of
    // the object, is marked (`unmark` false) or unmarked (`unmark` true).
    void markAllObjects(int iddev, bool unmark);
    void markAllResults(int idob, bool unmark);

    bool hasResults(int idob);

    // Deletes every result of the object, one at a time, then the object itself.
    // Returns the number of results deleted.
    int deleteObject(int idob);

    // Deletes the object's marked results and keeps the others.
    // Returns the number deleted.
    int deleteMarkedResults(int idob);

private:
    // Keys of the object's results in list order, read completely before any of them is deleted.
    QList<int> resultKeys(int idob, bool markedOnly);

    QSqlDatabase db_;
    RowChanges rows_;
};
