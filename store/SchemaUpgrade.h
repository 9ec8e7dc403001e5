#pragma once

#include <QSqlDatabase>

// Brings a database made by an earlier build of the program up to what this build uses, at
// start-up. Every step only adds what is missing and leaves the stored data alone, so running it
// again changes nothing. Throws KxError when a step fails.
namespace SchemaUpgrade {

void run(QSqlDatabase db);

} // namespace SchemaUpgrade
