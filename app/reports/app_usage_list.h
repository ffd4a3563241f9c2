#pragma once

#include <QListView>
#include <QStyledItemDelegate>

class AppUsageModel;

// Paints the rows of a day's app usage: an app as its icon, name and
// duration over a thin bar filled to its share; an hour's header as the
// hour sections of the report draw it.
class AppUsageDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The day's app usage over its own model ("usageDay.appList"); read-only,
// it scrolls by itself.
class AppUsageList : public QListView {
    Q_OBJECT
public:
    explicit AppUsageList(QWidget *parent = nullptr);
    AppUsageModel *usageModel() const { return m_model; }

private:
    AppUsageModel *m_model;
};
