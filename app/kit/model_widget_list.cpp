/*
 * Mirrors the top-level rows of a model as widgets in a vertical layout. The model's signals drive
 * it: each is turned into an insert, remove, move, change or full rebuild, and the constructor
 * ends with a rebuild to take in the rows already there. Between signals, entry i of m_rows is the
 * widget of model row i and stands at layout index i, so anything else put into the layout has to
 * come after the rows.
 */
#include "app/kit/model_widget_list.h"

#include <QAbstractItemModel>
#include <QVBoxLayout>

ModelWidgetList::ModelWidgetList(QAbstractItemModel *model, MakeRow make, UpdateRow update, QWidget *parent)
    : QWidget(parent), m_model(model), m_make(std::move(make)), m_update(std::move(update)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (!parent.isValid())
                    insertRows(first, last);
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (!parent.isValid())
                    removeRows(first, last);
            });
    connect(model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &from, int first, int last, const QModelIndex &to, int destination) {
                if (!from.isValid() && !to.isValid())
                    moveRows(first, last, destination);
            });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (!topLeft.parent().isValid())
                    changeRows(topLeft.row(), bottomRight.row());
            });
    connect(model, &QAbstractItemModel::modelReset, this, &ModelWidgetList::resetRows);
    // A new sort order does not say here which row went where, so the widgets are made afresh, as
    // after a reset.
    connect(model, &QAbstractItemModel::layoutChanged, this, &ModelWidgetList::resetRows);
    resetRows();
}

void ModelWidgetList::insertRows(int first, int last)
{
    // Ascending, so every position inserted at already exists or is the end of the list.
    for (int row = first; row <= last; ++row) {
        QWidget *widget = m_make(m_model->index(row, 0), this);
        m_rows.insert(row, widget);
        m_layout->insertWidget(row, widget);
    }
}

void ModelWidgetList::removeRows(int first, int last)
{
    // From the last row down: taking row 1 first would shift row 2 into its place.
    for (int row = last; row >= first; --row)
        dropWidget(m_rows.takeAt(row));
}

void ModelWidgetList::moveRows(int first, int last, int destination)
{
    // Qt's destination counts the rows before the move.
    const int count = last - first + 1;
    // With A B C D, moving row 0 to destination 3 gives 3 - 1 = 2 and so B C A D. Moving row 3 to
    // destination 1 needs no correction and gives A D B C.
    const int to = destination > first ? destination - count : destination;
    QList<QWidget *> moved = m_rows.mid(first, count);
    m_rows.remove(first, count);
    for (int i = 0; i < count; ++i)
        m_rows.insert(to + i, moved.at(i));
    // Goes upwards, so the layout is right up to i after each step; widgets already in place are
    // left alone.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_layout->indexOf(m_rows.at(i)) != i) {
            m_layout->removeWidget(m_rows.at(i));
            m_layout->insertWidget(i, m_rows.at(i));
        }
    }
}

void ModelWidgetList::changeRows(int first, int last)
{
    for (int row = first; row <= last && row < m_rows.size(); ++row) {
        if (m_update) {
            m_update(m_rows.at(row), m_model->index(row, 0));
            continue;
        }
        QWidget *fresh = m_make(m_model->index(row, 0), this);
        QWidget *old = m_rows.at(row);
        m_rows[row] = fresh;
        // The fresh widget pushes the old one to row + 1, from where dropWidget() takes it out.
        m_layout->insertWidget(row, fresh);
        dropWidget(old);
    }
}

void ModelWidgetList::resetRows()
{
    for (QWidget *widget : std::as_const(m_rows))
        dropWidget(widget);
    m_rows.clear();
    if (m_model && m_model->rowCount() > 0)
        insertRows(0, m_model->rowCount() - 1);
}

void ModelWidgetList::dropWidget(QWidget *widget)
{
    // Later: the widget may be the sender of the signal that removed its row.
    m_layout->removeWidget(widget);
    // Hidden before it loses its parent, since a widget without one is a window of its own.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}
