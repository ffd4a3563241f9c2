#pragma once

#include "app/rules/app_rules_state.h"

#include <QAbstractListModel>

// The rows of the app rules list. setRows() brings the model to the new
// rows in place: rows that left are removed and new ones inserted in runs,
// a row whose content changed is reported as changed, and the others stay
// untouched, so the view keeps its scroll position, current row and
// selection. Only a change of order resets the model.
class AppListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        SummaryRole,
        GameRole,
        BlockedRole,
        RestrictedRole,
    };

    explicit AppListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<AppRow> rows);
    const AppRow &row(int index) const { return m_rows.at(index); }
    // The row of an app id, or -1.
    int rowOf(const QString &id) const;

private:
    bool removeLeft(const QList<AppRow> &rows);
    bool insertNew(const QList<AppRow> &rows);

    QList<AppRow> m_rows;
};
