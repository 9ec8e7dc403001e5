#pragma once

#include <QSqlDatabase>

// Brings a database made by an earlier version of the program up to what this version relies on.
// Run right after the database opens. Every step looks first and changes nothing when it is done
// already; no step changes the data.
namespace SchemaUpgrade {

void run(QSqlDatabase db);

} // namespace SchemaUpgrade
