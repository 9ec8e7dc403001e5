#pragma once

#include <QSqlDatabase>

// The configuration row: the first row of KONFIGURACJA in IDD order.
class ConfigTable {
public:
    explicit ConfigTable(QSqlDatabase db);

    // Throws KxError when the table has no row.
    void open();
    bool isOpen() const { return open_; }
    int idd() const { return idd_; }
    // The stored language: a position in the language selector's list; null counts as 0.
    int language() const { return lang_; }
    // Writes LANG of the configuration row, committed at once.
    void setLanguage(int lang);

private:
    QSqlDatabase db_;
    int idd_ = 0;
    int lang_ = 0;
    bool open_ = false;
};
