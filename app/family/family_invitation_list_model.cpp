/*
 * Gives views an invitation's label, id, role text and partial flag, with the invitation id as the
 * key by which the base class tells rows apart.
 */
#include "app/family/family_invitation_list_model.h"

#include "app/family/family_membership_actions.h"

FamilyInvitationListModel::FamilyInvitationListModel(QObject *parent)
    : KeyedListModel<FamilyInvitation>([](const FamilyInvitation &i) { return i.id; }, parent)
{
}

QVariant FamilyInvitationListModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index that is out of range or has a parent before at() reads the row; roles not
    // listed below go to the base class.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FamilyInvitation &invitation = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return nameWithDetailLabel(invitation);
    case IdRole:
        return invitation.id;
    case RoleRole:
        return memberRoleLabel(invitation.role);
    case PartialRole:
        return invitation.partial;
    default:
        return KeyedListModel<FamilyInvitation>::data(index, role);
    }
}

QHash<int, QByteArray> FamilyInvitationListModel::roleNames() const
{
    return roleNamesWith({{IdRole, "id"}, {RoleRole, "role"}, {PartialRole, "partial"}});
}
