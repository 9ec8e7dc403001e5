#include "SchemaUpgrade.h"

#include "KxError.h"
#include "ListCollation.h"
#include "SqlRun.h"

#include <QDebug>
#include <QSet>
#include <QSqlQuery>
#include <functional>

namespace {

QVariant scalar(QSqlDatabase db, const QString &text) {
    QVariant value;
    SqlRun::committed(db, [&] {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        SqlRun::exec(query, text);
        if (query.next())
            value = query.value(0);
        query.finish();
    });
    return value;
}

struct UniqueRule {
    const char *index;
    const char *table;
    const char *columns;
};

// The rows the import procedures recognise as stored before are unique in the database itself:
// two programs importing the same device at the same time meet at this index, and the one that
// comes second runs its procedure again and finds the row the other stored.
const UniqueRule uniqueRules[] = {
    {"UQ_OBIEKTY_DEVICE_OBJECT", "OBIEKTY", "IDDEV, IDO_INDEV, NAZWA_DEV"},
    {"UQ_WYNIKI_RECORD", "WYNIKI", "IDOB, DATACZAS, DANE3"},
};

void addUniqueRule(QSqlDatabase db, const UniqueRule &rule) {
    const QString index = QString::fromLatin1(rule.index);
    if (scalar(db, "select count(*) from RDB$INDICES where RDB$INDEX_NAME = '" + index + "'").toInt() > 0)
        return;
    const QString duplicates = QStringLiteral("select count(*) from (select 1 as R from %1 group by %2 "
                                              "having count(*) > 1)")
                                   .arg(rule.table, rule.columns);
    if (scalar(db, duplicates).toInt() > 0) {
        // Rows stored twice stay as they are; the procedures still find the first of them.
        qWarning("%s not added: %s holds rows that repeat %s", rule.index, rule.table, rule.columns);
        return;
    }
    SqlRun::committed(db, [&] {
        QSqlQuery query(db);
        SqlRun::exec(
            query, QStringLiteral("create unique index %1 on %2 (%3)").arg(index, rule.table, rule.columns));
        query.finish();
    });
}

// Runs a definition unless `present` says it is there already. Two programs starting together
// on one server database may both find it missing: the one that comes second fails with a
// duplicate in the system tables, finds it present now and goes on.
void defineUnlessPresent(QSqlDatabase db, const std::function<bool()> &present, const QString &statement) {
    if (present())
        return;
    try {
        SqlRun::committed(db, [&] {
            QSqlQuery query(db);
            SqlRun::exec(query, statement);
            query.finish();
        });
    } catch (const KxError &) {
        if (!present())
            throw;
    }
}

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
    const QSet<QString> presentAtStart = presentCollations(db);
    for (int language = 0; language < ListCollation::count; ++language) {
        const QString name = ListCollation::name(language);
        if (presentAtStart.contains(name))
            continue;
        defineUnlessPresent(
            db, [&] { return presentCollations(db).contains(name); },
            ListCollation::createStatement(language));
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

// The summaries of past imports (the same definition as in schema.sql).
void addImportsTable(QSqlDatabase db) {
    defineUnlessPresent(
        db, [&] { return generatorExists(db, "GEN_IMPORTY_ID"); }, "CREATE GENERATOR GEN_IMPORTY_ID");
    defineUnlessPresent(
        db, [&] { return tableExists(db, "IMPORTY"); },
        "CREATE TABLE IMPORTY ("
        " IDIMP INTEGER NOT NULL, DATA_IMPORTU TIMESTAMP NOT NULL, CZAS_MS INTEGER NOT NULL,"
        " NUMER_SER VARCHAR(20), FIRMWARE VARCHAR(10), IDDEV INTEGER, STAN INTEGER NOT NULL,"
        " OBIEKTY INTEGER NOT NULL, OBIEKTY_NOWE INTEGER NOT NULL, OBIEKTY_ZNANE INTEGER NOT NULL,"
        " WYNIKI INTEGER NOT NULL, WYNIKI_NOWE INTEGER NOT NULL, WYNIKI_ZNANE INTEGER NOT NULL,"
        " POMINIETE INTEGER NOT NULL, PUSTE INTEGER NOT NULL, KOMPUTER VARCHAR(63),"
        " CONSTRAINT PK_IMPORTY PRIMARY KEY (IDIMP))");
    // The computer that ran each import: several store into one database on a server.
    defineUnlessPresent(
        db,
        [&] {
            return exists(db,
                          "select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'IMPORTY' and "
                          "RDB$FIELD_NAME = ?",
                          "KOMPUTER");
        },
        "ALTER TABLE IMPORTY ADD KOMPUTER VARCHAR(63)");
}

bool indexExists(QSqlDatabase db, const QString &name) {
    return exists(db, "select 1 from RDB$INDICES where RDB$INDEX_NAME = ?", name.toLatin1().constData());
}

// The indices the lists walk, one per order they offer in each direction (schema.sql holds the
// same definitions but for the collated ones, which need the collations made above). Each is
// made once; a large table takes a while the first time.
QList<std::pair<QString, QString>> listIndices() {
    QList<std::pair<QString, QString>> indices = {
        {"IX_OBIEKTY_ID_DESC", "create descending index IX_OBIEKTY_ID_DESC on OBIEKTY (IDOB)"},
        {"IX_OBIEKTY_NAZWA", "create index IX_OBIEKTY_NAZWA on OBIEKTY (NAZWA_DEV)"},
        {"IX_OBIEKTY_NAZWA_D", "create descending index IX_OBIEKTY_NAZWA_D on OBIEKTY (NAZWA_DEV)"},
        {"IX_OBIEKTY_OPIS", "create index IX_OBIEKTY_OPIS on OBIEKTY (OPIS)"},
        {"IX_OBIEKTY_OPIS_D", "create descending index IX_OBIEKTY_OPIS_D on OBIEKTY (OPIS)"},
        {"IX_WYNIKI_OBJECT_ID", "create index IX_WYNIKI_OBJECT_ID on WYNIKI (IDOB, IDWYN)"},
        {"IX_WYNIKI_OBJECT_ID_D", "create descending index IX_WYNIKI_OBJECT_ID_D on WYNIKI (IDOB, IDWYN)"},
        {"IX_WYNIKI_OBJECT_TIME_D",
         "create descending index IX_WYNIKI_OBJECT_TIME_D on WYNIKI (IDOB, DATACZAS)"},
    };
    for (int language = 0; language < ListCollation::count; ++language) {
        const QString collation = ListCollation::name(language);
        const QString suffix = collation.section(QLatin1Char('_'), -1);
        for (const char *field : {"NAZWA", "OPIS"}) {
            const QString column = QLatin1String(field) == QLatin1String("NAZWA")
                                       ? QStringLiteral("NAZWA_DEV")
                                       : QStringLiteral("OPIS");
            for (const bool descending : {false, true}) {
                const QString name = QStringLiteral("IX_OBIEKTY_%1_%2%3")
                                         .arg(QLatin1String(field), suffix, descending ? "_D" : "");
                indices.append(
                    {name, QStringLiteral("create %1index %2 on OBIEKTY computed by (%3 collate %4)")
                               .arg(descending ? "descending " : "", name, column, collation)});
            }
        }
    }
    return indices;
}

void addListIndices(QSqlDatabase db) {
    for (const auto &[name, statement] : listIndices()) {
        try {
            defineUnlessPresent(
                db, [&, name = name] { return indexExists(db, name); }, statement);
        } catch (const KxError &e) {
            // Without it the list orders by sorting, as before.
            qWarning("%s not added: %s", qPrintable(name), qPrintable(e.message()));
        }
    }
}

} // namespace

namespace SchemaUpgrade {

void run(QSqlDatabase db) {
    addListCollations(db);
    addImportsTable(db);
    addListIndices(db);
    for (const UniqueRule &rule : uniqueRules) {
        try {
            addUniqueRule(db, rule);
        } catch (const KxError &e) {
            // A user without the right to change the schema, or a table another program holds
            // open, leaves the rule for a later start; the program works without it.
            qWarning("%s not added: %s", rule.index, qPrintable(e.message()));
        }
    }
}

} // namespace SchemaUpgrade
