/*
 * Loads every IDDEV from KRVDEVICES into ids_ in ascending order on open, and keeps current_ as an
 * index into that list, -1 when the list is empty.
 */
#include "DeviceTable.h"

#include "SqlRun.h"

#include <QSqlQuery>

DeviceTable::DeviceTable(QSqlDatabase db)
    : db_(std::move(db)) {}

void DeviceTable::open() {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    SqlRun::exec(query, "select IDDEV from KRVDEVICES order by IDDEV");
    ids_.clear();
    while (query.next())
        ids_ << query.value(0).toInt();
    query.finish();
    // Reopening rereads the list and moves the current row back to the first.
    current_ = ids_.isEmpty() ? -1 : 0;
    open_ = true;
}

// A linear search of ids_; on an empty list it returns false.
bool DeviceTable::locate(int idDev) {
    const qsizetype at = ids_.indexOf(idDev);
    if (at < 0)
        return false;
    current_ = int(at);
    return true;
}

int DeviceTable::currentIdDev() const {
    return current_ < 0 ? 0 : ids_.at(current_);
}
