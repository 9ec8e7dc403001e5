#pragma once

#include <QString>

// The query texts the program runs, kept in one place. Parameter names are matched without
// regard to case; both parameters are integers.
namespace QueryTexts {

// Object list of one device kind (parameter :IDdev), ordered by `order` when it is not empty.
QString objectList(const QString &order);
// Result list of one object (parameter :IDobj), ordered by `order` when it is not empty.
QString resultList(const QString &order);
// Marked objects of one device kind (parameter :IDdev), in report order.
QString markedObjects();
// Marked results of one object (parameter :IDobj), in time order.
QString markedResults();

} // namespace QueryTexts
