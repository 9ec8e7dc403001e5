#pragma once

#include <QString>

// The selections the program reads its rows with, each written once. Parameter names are
// matched without regard to case; the parameters are integers.
//
// A mark (OBIEKTY.REZI2 for an object, WYNIKI.REZI1 for a result) is set when it is above 0;
// 0 and null are unset. The program itself writes only 0 and 1; every selection of marked rows
// and every deletion of marked rows uses this one condition.
namespace QueryTexts {

// Object list of one device kind (parameter :IDdev), ordered by `order` when it is not empty.
QString objectList(const QString &order);
// Result list of one object (parameter :IDobj), ordered by `order` when it is not empty.
QString resultList(const QString &order);
// One object by its key (parameter :IDobj).
QString object();

// Marked objects of one device kind (parameter :IDdev) in report order: by REZI1, then
// NAZWA_LONG, where these tie by `tieOrder` (the object list's own ORDER BY text, when it has one),
// then by key. `columns` is the select list ("*" or names of the table's columns).
QString markedObjects(const QString &columns = QStringLiteral("*"), const QString &tieOrder = {});
// Marked results of one object (parameter :IDobj) in time order, read along the index on
// (IDOB, DATACZAS). `columns` as above.
QString markedResults(const QString &columns = QStringLiteral("*"));
// Keys of one object's results (parameter :IDobj), all of them or the marked ones, by key.
QString resultKeys(bool markedOnly);

} // namespace QueryTexts
