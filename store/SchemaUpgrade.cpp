#include "SchemaUpgrade.h"

#include "ListCollation.h"
#include "SqlRun.h"

#include <QSet>
#include <QSqlQuery>

namespace {

QSet<QString> presentCollations(QSqlDatabase db) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    SqlRun::exec(query, QStringLiteral("select trim(RDB$COLLATION_NAME) from RDB$COLLATIONS"));
    QSet<QString> names;
    while (query.next())
        names.insert(query.value(0).toString());
    query.finish();
    return names;
}

// The collations the lists order names and comments by.
void addListCollations(QSqlDatabase db) {
    const QSet<QString> present = presentCollations(db);
    for (int language = 0; language < ListCollation::count; ++language) {
        if (present.contains(ListCollation::name(language)))
            continue;
        SqlRun::committed(db, [&db, language] {
            QSqlQuery query(db);
            SqlRun::exec(query, ListCollation::createStatement(language));
        });
    }
}

} // namespace

namespace SchemaUpgrade {

void run(QSqlDatabase db) {
    addListCollations(db);
}

} // namespace SchemaUpgrade
