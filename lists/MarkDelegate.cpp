/*
 * Paints a mark cell in two steps: first the style's usual item background with its own check and
 * text removed, then one checkbox centred in the cell, ticked or empty according to
 * Qt::CheckStateRole.
 */
#include "MarkDelegate.h"

#include <QApplication>
#include <QPainter>

void MarkDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Without this, the style would also draw its own check at the left of the cell.
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const QVariant state = index.data(Qt::CheckStateRole);
    // A null mark, or a column without marks, gets the background only.
    if (!state.isValid())
        return;
    QStyleOptionButton check;
    const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
    // E.g. a cell spanning x 100 to 139 has its centre at 119; with side 13 the box spans 113 to
    // 125.
    check.rect = QRect(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side);
    check.state =
        QStyle::State_Enabled | (state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    // The box is drawn light with a dark tick in every theme: with a dark theme's colours an
    // empty box would vanish into its dark row.
    check.palette = option.palette;
    check.palette.setColor(QPalette::Base, Qt::white);
    check.palette.setColor(QPalette::Window, QColor(0xA0, 0xA0, 0xA0));
    check.palette.setColor(QPalette::Text, Qt::black);
    check.palette.setColor(QPalette::WindowText, Qt::black);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, option.widget);
}
