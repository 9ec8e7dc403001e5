#pragma once

#include <QList>
#include <QSqlDatabase>

// The device table KRVDEVICES, read whole in key order, with a current row like a table cursor.
class DeviceTable {
public:
    explicit DeviceTable(QSqlDatabase db);

    void open();
    bool isOpen() const { return open_; }
    // Moves to the row whose IDDEV equals `idDev`; when there is none the current row stays.
    bool locate(int idDev);
    // IDDEV of the current row; 0 when the table has no rows.
    int currentIdDev() const;
    const QList<int> &ids() const { return ids_; }

private:
    QSqlDatabase db_;
    QList<int> ids_;
    int current_ = -1;
    bool open_ = false;
};
