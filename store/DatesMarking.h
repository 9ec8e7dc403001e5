#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <functional>

// Marks exactly the results measured from the start of `from` up to the start of `until`,
// unmarks every other result, and marks every object with a result in that range (other objects
// keep their marks) — the rule of P_SELECTDATES. The results are changed in batches by key
// within one transaction, each batch one statement that rewrites only the rows whose mark
// differs, so a long marking can report progress and be cancelled with nothing changed.
class DatesMarking {
public:
    // Hears the share done (0..1) after each batch; returning false cancels the marking.
    using Progress = std::function<bool(double done)>;

    static constexpr int defaultBatch = 50000;

    DatesMarking(QSqlDatabase db, const QDate &from, const QDate &until);

    // Runs the marking and commits it. Returns false when cancelled (rolled back, nothing
    // changed). Throws KxError when the database fails.
    bool run(const Progress &progress = {}, int resultsPerBatch = defaultBatch);

private:
    QSqlDatabase db_;
    QDate from_;
    QDate until_;
};
