#pragma once

#include "app/kit/keyed_list_model.h"
#include "app/kit/screen.h"
#include "app/service/family_group.h"

#include <QCoroTask>

class FamilyGroupsController;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;

// One row of the groups list: a proposal to add a child's new device to a
// group, or the group itself with its unread count.
struct GroupListRow {
    QString key;
    FamilyGroup group;
    std::optional<GroupPendingDevice> proposal;
    int unread = 0;
    bool operator==(const GroupListRow &) const = default;
};

// The rows in order: per group its proposals (only where it may be edited),
// then the group.
QList<GroupListRow> groupListRows(const FamilyGroupsController &groups);

class GroupListModel : public KeyedListModel<GroupListRow>
{
    Q_OBJECT
public:
    explicit GroupListModel(QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role) const override;
};

// The family groups: a create button for a member who may edit them, the
// list (proposals and groups, each opening its chat), a refresh button and
// F5, or the empty or error text. Opening it loads the groups.
class FamilyGroupsScreen : public Screen
{
    Q_OBJECT
public:
    explicit FamilyGroupsScreen(FamilyGroupsController &groups, QWidget *parent = nullptr);

    GroupListModel &model() const { return *m_model; }
    void reload();

protected:
    void setupContent() override;
    void apply() override;

private:
    QWidget *buildRow(const QModelIndex &index, QWidget *parent);
    void updateRow(QWidget *row, const QModelIndex &index);
    void createGroup();
    static QCoro::Task<> answer(FamilyGroupsScreen *screen, FamilyGroup group, QString deviceId, bool add);

    FamilyGroupsController &m_groups;
    GroupListModel *m_model;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_progress = nullptr;
    QWidget *m_list = nullptr;
    QWidget *m_emptyPage = nullptr;
    QLabel *m_empty = nullptr;
    QPushButton *m_create = nullptr;
};
