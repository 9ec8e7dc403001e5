#pragma once

#include <QStyledItemDelegate>

// Draws the check of a mark column centred in its cell: ticked, empty, or nothing for null.
class MarkDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
