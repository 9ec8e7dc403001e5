#pragma once

#include <QSqlDatabase>

// Brings a database made by an earlier build of the program up to what this build uses. Run once,
// right after the database opens. Every step looks in the system tables first and only adds what
// is missing, so a second run changes nothing; no step touches the rows already stored.
// Failures throw KxError with the data layer's message.
namespace SchemaUpgrade {
void run(QSqlDatabase db);
}
