#include "ListColumn.h"

#include <QCoreApplication>

namespace ListColumns {

QList<ListColumn> objects()
{
    return {
        {"REZI2", QString::fromUtf8("\u221A"), 28, Qt::AlignCenter, true, 19},
        {"NAZWA_DEV", QCoreApplication::translate("Lists", "Name entered in KX"), 173,
         Qt::AlignLeft | Qt::AlignVCenter, false, 19},
        {"OPIS", QCoreApplication::translate("Lists", "Description"), 322, Qt::AlignLeft | Qt::AlignVCenter, false,
         16},
    };
}

QList<ListColumn> results()
{
    return {
        {"REZI1", QString::fromUtf8("\u221A"), 23, Qt::AlignCenter, true, 19},
        {"DATACZAS", QCoreApplication::translate("Lists", "Measurement date"), 145,
         Qt::AlignLeft | Qt::AlignVCenter, false, 19},
        {"DANE2", QCoreApplication::translate("Lists", "Result"), 82, Qt::AlignCenter, false, 19},
        {"REZC", QCoreApplication::translate("Lists", "Result comment"), 301, Qt::AlignLeft | Qt::AlignVCenter,
         false, 16},
    };
}

} // namespace ListColumns
