#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>

// Runs statements and turns the data layer's failures into KxError with its message.
namespace SqlRun {

void prepare(QSqlQuery &query, const QString &text);
void exec(QSqlQuery &query);
void exec(QSqlQuery &query, const QString &text);

// Runs `work` inside a transaction of its own and commits it before returning, so the change is in
// the file for every other connection at once. Rolls back and rethrows on failure.
void committed(QSqlDatabase db, const std::function<void()> &work);

} // namespace SqlRun
