#pragma once

#include "FlatTable.h"

#include <QSqlDatabase>

// The marked results of the marked objects of one device kind, read in one forward pass over
// the database in the report's order (objects by REZI1 and NAZWA_LONG, results by time), as the
// rows of the flat table. Nothing is kept: each row goes to the writer as it is read.
class MarkedResultRows {
public:
    // `tieOrder` breaks ties in the report's order of objects (QueryTexts::markedObjects).
    MarkedResultRows(QSqlDatabase db, int deviceKind, QString tieOrder = {})
        : db_(std::move(db))
        , deviceKind_(deviceKind)
        , tieOrder_(std::move(tieOrder)) {}

    // Throws KxError when the database cannot be read.
    void read(const std::function<void(const FlatRow &)> &emitRow) const;
    FlatRowSource source() const {
        return [this](const std::function<void(const FlatRow &)> &emitRow) { read(emitRow); };
    }

private:
    void readRows(QSqlDatabase &db, const std::function<void(const FlatRow &)> &emitRow) const;

    QSqlDatabase db_;
    int deviceKind_;
    QString tieOrder_;
};
