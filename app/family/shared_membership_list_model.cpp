#include "app/family/shared_membership_list_model.h"

#include "app/family/family_membership_actions.h"

SharedMembershipListModel::SharedMembershipListModel(QObject *parent)
    : KeyedListModel<FamilyMembership>([](const FamilyMembership &m) { return m.familyId; }, parent)
{
}

QVariant SharedMembershipListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FamilyMembership &membership = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return accountDisplayLabel(membership);
    case FamilyIdRole:
        return membership.familyId;
    case RoleRole:
        return memberRoleLabel(membership.role);
    case OwnerEmailRole:
        return membership.ownerEmail.value_or(QString());
    default:
        return KeyedListModel<FamilyMembership>::data(index, role);
    }
}

QHash<int, QByteArray> SharedMembershipListModel::roleNames() const
{
    return roleNamesWith({{FamilyIdRole, "familyId"}, {RoleRole, "role"}, {OwnerEmailRole, "ownerEmail"}});
}
