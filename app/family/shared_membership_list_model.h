#pragma once

#include "app/kit/keyed_list_model.h"
#include "app/service/family_membership.h"

// The families other parents share with the signed-in user (the members
// load), keyed by family id. Display: the owner's name, else e-mail.
class SharedMembershipListModel : public KeyedListModel<FamilyMembership>
{
    Q_OBJECT
public:
    enum Role { FamilyIdRole = KeyRole + 1, RoleRole, OwnerEmailRole };

    explicit SharedMembershipListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
