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

bool exists(QSqlDatabase db, const char *systemQuery, const char *name) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    SqlRun::prepare(query, QString::fromLatin1(systemQuery));
    query.bindValue(0, QString::fromLatin1(name));
    SqlRun::exec(query);
    const bool found = query.next();
    query.finish();
    return found;
}

bool tableExists(QSqlDatabase db, const char *name) {
    return exists(db, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?", name);
}

bool generatorExists(QSqlDatabase db, const char *name) {
    return exists(db, "select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = ?", name);
}

void define(QSqlDatabase db, const char *statement) {
    SqlRun::committed(db, [&] {
        QSqlQuery query(db);
        SqlRun::exec(query, QString::fromLatin1(statement));
    });
}

// The summaries of past imports (the same definition as in schema.sql).
void addImportsTable(QSqlDatabase db) {
    if (!generatorExists(db, "GEN_IMPORTY_ID"))
        define(db, "CREATE GENERATOR GEN_IMPORTY_ID");
    if (!tableExists(db, "IMPORTY"))
        define(db, "CREATE TABLE IMPORTY ("
                   " IDIMP INTEGER NOT NULL, DATA_IMPORTU TIMESTAMP NOT NULL, CZAS_MS INTEGER NOT NULL,"
                   " NUMER_SER VARCHAR(20), FIRMWARE VARCHAR(10), IDDEV INTEGER, STAN INTEGER NOT NULL,"
                   " OBIEKTY INTEGER NOT NULL, OBIEKTY_NOWE INTEGER NOT NULL, OBIEKTY_ZNANE INTEGER NOT NULL,"
                   " WYNIKI INTEGER NOT NULL, WYNIKI_NOWE INTEGER NOT NULL, WYNIKI_ZNANE INTEGER NOT NULL,"
                   " POMINIETE INTEGER NOT NULL, PUSTE INTEGER NOT NULL,"
                   " CONSTRAINT PK_IMPORTY PRIMARY KEY (IDIMP))");
}

} // namespace

namespace SchemaUpgrade {

void run(QSqlDatabase db) {
    addListCollations(db);
    addImportsTable(db);
}

} // namespace SchemaUpgrade
