#pragma once

#include <QRect>
#include <QStyleOptionViewItem>

class QAbstractItemView;
class QModelIndex;

// Geometry shared by the painted list rows: the style option a delegate
// would get for a row outside of painting (hit tests, tool tips), and a
// rectangle laid out from the left, mirrored in a right-to-left layout.
QStyleOptionViewItem rowOptionFor(const QAbstractItemView *view, const QModelIndex &index);
QRect placedInRow(const QStyleOptionViewItem &option, const QRect &fromLeft);
