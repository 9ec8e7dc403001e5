#pragma once

#include <QDate>
#include <QSqlDatabase>

class QWidget;

// Marks by dates (DatesMarking) in a thread of its own over a connection of its own, while a
// progress window (titled `title`) with Cancel keeps the program's windows painted. Returns true once the
// marking is committed, false when the user cancelled it (nothing changed); throws KxError when
// the database fails.
namespace DatesMarkingRun {

bool run(QWidget *parent, const QString &title, QSqlDatabase db, const QDate &from, const QDate &until);

} // namespace DatesMarkingRun
