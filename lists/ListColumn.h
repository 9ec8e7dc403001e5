#pragma once

#include <QList>
#include <QString>
#include <Qt>

// One column of a list as designed: the field it shows, its title and look.
struct ListColumn {
    QString field;
    QString title;
    int width = 100;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool mark = false;   // shown as a check: non-zero ticked, zero empty, null blank
    int fontPixels = 19; // cell font height
    bool text = false;   // ordered by the language's alphabet
};

namespace ListColumns {
// The object list: mark, name in the device, description.
QList<ListColumn> objects();
// The result list: mark, measurement date, result, comment.
QList<ListColumn> results();
} // namespace ListColumns
