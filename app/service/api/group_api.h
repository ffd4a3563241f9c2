#pragma once

#include "app/service/family_group.h"
#include "app/service/service_client.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// What an update of a group changes; none members are left out.
struct GroupChanges {
    std::optional<QString> name;
    std::optional<QStringList> parents;  // uids
    std::optional<QStringList> devices;  // device ids
    std::optional<QStringList> declined; // proposed device ids turned down
    bool operator==(const GroupChanges &) const = default;
};

// The chat groups of the own family and of shared families. Fails with
// ServiceFailure; a group without its required texts is badReply. `family`
// is the "family" query: a shared family's id, none for the own family.
class GroupApi {
public:
    explicit GroupApi(ServiceClient client) : mClient(std::move(client)) {}

    // GET groups: the groups in order, each with the reply's "canEdit".
    QCoro::Task<QList<FamilyGroup>> groups(std::optional<QString> family = std::nullopt) const;
    // The same with "me" and "candidates".
    QCoro::Task<FamilyGroupList> groupList(std::optional<QString> family = std::nullopt) const;
    // POST groups {"name", "parents", "devices"}: the new group's id.
    QCoro::Task<QString> create(QString name, QStringList parents, QStringList devices) const;
    // PUT groups/<id> with the changes.
    QCoro::Task<> update(QString groupId, GroupChanges changes, std::optional<QString> family = std::nullopt) const;
    // DELETE groups/<id>.
    QCoro::Task<> remove(QString groupId, std::optional<QString> family = std::nullopt) const;

private:
    ServiceClient mClient;
};
