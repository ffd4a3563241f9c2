#include "app/kit/row_delegate_geometry.h"

#include <QAbstractItemView>
#include <QStyle>

QStyleOptionViewItem rowOptionFor(const QAbstractItemView *view, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    option.font = view->font();
    option.direction = view->layoutDirection();
    return option;
}

QRect placedInRow(const QStyleOptionViewItem &option, const QRect &fromLeft)
{
    return QStyle::visualRect(option.direction, option.rect, fromLeft);
}
