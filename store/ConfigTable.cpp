/*
 * Reads the configuration row's IDD and LANG once in open() and keeps them. setLanguage() writes
 * through RowChanges using that IDD, so open() must come first.
 */
#include "ConfigTable.h"

#include "KxError.h"
#include "RowChanges.h"
#include "SqlRun.h"

#include <QSqlQuery>

ConfigTable::ConfigTable(QSqlDatabase db)
    : db_(std::move(db)) {}

void ConfigTable::open() {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    SqlRun::exec(query, "select first 1 IDD, LANG from KONFIGURACJA order by IDD");
    if (!query.next())
        throw KxError(QObject::tr("The database has no configuration row (table KONFIGURACJA is empty)."));
    idd_ = query.value(0).toInt();
    lang_ = query.value(1).isNull() ? 0 : query.value(1).toInt();
    query.finish();
    open_ = true;
}

void ConfigTable::setLanguage(int lang) {
    RowChanges(db_).setLanguage(idd_, lang);
    // The cached value changes only after the write has returned.
    lang_ = lang;
}
