#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// The marked results as one flat table, one row per result with its animal on every row: the
// shape of the .xlsx and CSV exports, which analysis tools read without a layout to undo.
struct FlatRow {
    QString animal;
    QString description;
    QDateTime measured;           // wall-clock fields as recorded (see WallClock.h)
    std::optional<double> result; // none: the result has no value
    QString comment;
};

// The header row, in the program's language.
struct FlatCaptions {
    QString animal;
    QString description;
    QString measured;
    QString result;
    QString comment;
};

// Gives every row, in order, to the function it is called with; rows are not kept, so a writer
// can take any number of them.
using FlatRowSource = std::function<void(const std::function<void(const FlatRow &)> &emitRow)>;
