#pragma once

#include "app/kit/keyed_list_model.h"
#include "app/service/family_invitation.h"

// Invitations to co-manage a family (received, or pending at the members
// load), in the store's order, keyed by invitation id. Display: who
// invites (or who is invited), with the detail in brackets.
class FamilyInvitationListModel : public KeyedListModel<FamilyInvitation>
{
    Q_OBJECT
public:
    enum Role { IdRole = KeyRole + 1, RoleRole, PartialRole };

    explicit FamilyInvitationListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
