#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// A source of records for a data band. The engine moves it with first()/next() and reads the
// current record's fields by name; what stands behind it (a query, rows in memory) is not its
// concern.
class ReportDataset {
public:
    virtual ~ReportDataset() = default;

    // The name templates use in expressions such as [name."FIELD"].
    virtual QString name() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current record's field, null when the field is unknown or eof() is true.
    virtual QVariant value(const QString &field) const = 0;
    virtual QByteArray blob(const QString &field) const { return value(field).toByteArray(); }
    // The field's display format in the notation templates use ("#.0'%'", "dd.mm.yyyy hh:nn"),
    // empty for the default display.
    virtual QString displayFormat(const QString &field) const {
        Q_UNUSED(field);
        return {};
    }
};
