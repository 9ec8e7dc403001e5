#pragma once

#include <QString>

// Makes a database file from the schema script (tables, generators, procedures) with Firebird's
// isql-fb, as the build makes the program's database. An existing file is never touched.
class DatabaseFromSchema {
public:
    // Builds `target` from `schemaFile` unless `target` exists; returns whether it was built.
    // The file is built under a temporary name and renamed when complete, so a failure leaves
    // no half database behind. Throws KxError saying what went wrong.
    static bool createIfAbsent(const QString &schemaFile, const QString &target);

    // The isql-fb program used, from the PATH.
    static QString isqlProgram();
};
