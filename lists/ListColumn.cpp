/*
 * Gives the designed columns of the object and result lists in display order. Each brace holds
 * field, title, width in pixels, alignment, the mark flag, the font pixel height and, where
 * present, the alphabet-order flag; members left out keep their defaults.
 */
#include "ListColumn.h"

namespace ListColumns {

QList<ListColumn> objects() {
    return {
        {"REZI2", QString::fromUtf8("\u221A"), 28, Qt::AlignCenter, true, 19},
        {"NAZWA_DEV", QStringLiteral("Name entered in KX"), 173, Qt::AlignLeft | Qt::AlignVCenter, false, 19,
         true},
        {"OPIS", QStringLiteral("Description"), 322, Qt::AlignLeft | Qt::AlignVCenter, false, 16, true},
    };
}

QList<ListColumn> results() {
    return {
        {"REZI1", QString::fromUtf8("\u221A"), 23, Qt::AlignCenter, true, 19},
        {"DATACZAS", QStringLiteral("Measurement date"), 160, Qt::AlignLeft | Qt::AlignVCenter, false, 19},
        {"DANE2", QStringLiteral("Result"), 82, Qt::AlignCenter, false, 19},
        {"REZC", QStringLiteral("Result comment"), 301, Qt::AlignLeft | Qt::AlignVCenter, false, 16, true},
    };
}

} // namespace ListColumns
