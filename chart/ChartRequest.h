#pragma once

#include "DisplayConventions.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// What the main window hands the chart window when the user asks for the chart of the
// current object.
struct ChartRequest {
    QSqlDatabase database;
    QString programPath;       // the program's folder, where the chart template lies
    int deviceKind = 0;        // IDDEV of the current device row
    int objectId = 0;          // IDOB of the current object, 0 when the object list is empty
    QString objectName;        // NAZWA_DEV of the current object
    QString objectDescription; // OPIS of the current object
    // Moves the main window's result list to the first result whose measurement time has the
    // given date and time fields (the device's reading, whether the QDateTime is local or UTC).
    std::function<void(const QDateTime &reading)> showResult;
    // Dates and numbers on the axes and in the hover window, in the chosen language.
    DisplayConventions conventions;
};
