#pragma once

#include "app/service/access_scope.h"
#include "app/service/family_invitation.h"
#include "app/service/family_member.h"
#include "app/service/service_client.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// The family, its co-managing members and the invitations to it. Fails
// with ServiceFailure; a reply of the wrong shape is badReply.
class FamilyApi {
public:
    explicit FamilyApi(ServiceClient client) : mClient(std::move(client)) {}

    // GET members: the members, pending invitations and shared families.
    QCoro::Task<FamilyMembersReply> members() const;
    // DELETE members/<uid>.
    QCoro::Task<> removeMember(QString uid) const;
    // PUT members/<uid> {"role": "view" or "full"}.
    QCoro::Task<> setMemberRole(QString uid, MemberRole role) const;
    // POST invites with the request: the code and its expiry.
    QCoro::Task<InviteReply> invite(InviteRequest request) const;
    // DELETE invites/<id>.
    QCoro::Task<> cancelInvite(QString invitationId) const;
    // DELETE shared/<familyId>: stops co-managing that family.
    QCoro::Task<> leaveShared(QString familyId) const;
    // PUT members/<uid> {"name"}.
    QCoro::Task<> setMemberName(QString uid, QString name) const;
    // PUT members/<uid> {"perms": the feature keys, or null for all}.
    QCoro::Task<> setMemberPermissions(QString uid, std::optional<QStringList> featureKeys) const;
    // PUT members/<uid> {"scope": the scope, or null for everything}.
    QCoro::Task<> setMemberScope(QString uid, std::optional<AccessScope> scope) const;
    // POST join {"code"}.
    QCoro::Task<> join(QString code) const;
    // GET invitations: the "invitations" list (absent: empty).
    QCoro::Task<QList<FamilyInvitation>> invitations() const;
    // POST invitations/<id>/accept or /decline, no body.
    QCoro::Task<> answerInvitation(QString invitationId, bool accept) const;

private:
    ServiceClient mClient;
};
