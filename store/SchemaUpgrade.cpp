#include "SchemaUpgrade.h"

#include "KxError.h"
#include "ListCollation.h"
#include "SqlRun.h"

#include <QDebug>
#include <QSet>
#include <QSqlQuery>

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
