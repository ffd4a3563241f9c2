#pragma once

#include "app/service/family_group.h"
#include "app/service/service_client.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The chat groups of the own family and of shared families. Fails with
// ServiceFailure; a group without its required texts is badReply.
class GroupApi {
public:
    explicit GroupApi(ServiceClient client) : mClient(std::move(client)) {}

    // GET groups (with the query "family" for a shared family): the groups
    // in order, each with the reply's "canEdit".
    QCoro::Task<QList<FamilyGroup>> groups(std::optional<QString> familyId = std::nullopt) const;

private:
    ServiceClient mClient;
};
