#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QModelIndex;
class QVBoxLayout;

// A column of widgets, one per row of a list model, kept in step with it:
// an inserted row gets a new widget, a removed row loses its widget, a
// moved row keeps its widget, and a changed row is updated in place by
// `update` (or replaced by a fresh widget when there is no `update`). The
// widgets of the other rows stay the same objects.
class ModelWidgetList : public QWidget
{
    Q_OBJECT
public:
    using MakeRow = std::function<QWidget *(const QModelIndex &index, QWidget *parent)>;
    using UpdateRow = std::function<void(QWidget *row, const QModelIndex &index)>;

    ModelWidgetList(QAbstractItemModel *model, MakeRow make, UpdateRow update = {}, QWidget *parent = nullptr);

    QVBoxLayout *rowsLayout() const { return m_layout; }
    int count() const { return int(m_rows.size()); }
    QWidget *rowWidget(int row) const { return m_rows.value(row); }

private:
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void moveRows(int first, int last, int destination);
    void changeRows(int first, int last);
    void resetRows();
    void dropWidget(QWidget *widget);

    QPointer<QAbstractItemModel> m_model;
    MakeRow m_make;
    UpdateRow m_update;
    QVBoxLayout *m_layout;
    QList<QWidget *> m_rows;
};
