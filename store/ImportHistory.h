#pragma once

#include "ImportSummary.h"

#include <QList>
#include <QSqlDatabase>

// The summaries of past imports, table IMPORTY.
class ImportHistory {
public:
    explicit ImportHistory(QSqlDatabase db);

    // Stores the summary, committed before returning, and returns its key (IDIMP).
    int add(const ImportSummary &summary);
    // Every stored summary, the newest first.
    QList<ImportSummary> all() const;

private:
    QSqlDatabase db_;
};
