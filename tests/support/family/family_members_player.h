#pragma once

#include "tests/support/family/family_service_double.h"

#include <QObject>

// Co-management and the account's PIN on the family-service double, kept in
// the served family state:
// - PUT "/v1/family/members/<uid>" changes the member's "name", "role",
//   "perms" or "scope" (those the body holds); DELETE removes a co-manager
//   (never the owner). Both push "members".
// - POST "/v1/family/invites" adds a pending invitation and answers with a
//   join code valid for seven days ("hasAccount" for an address listed in
//   the members' "accounts"); DELETE "/v1/family/invites/<id>" cancels
//   one. Both push "members".
// - POST "/v1/family/invitations/<id>/accept" or "/decline" drops a
//   received invitation and pushes "invitation"; POST "/v1/family/join"
//   refuses every code (the served family is the only one).
// - DELETE "/v1/family/shared/<familyId>" leaves a shared family; its
//   devices go from the family reply.
// - GET, PUT and DELETE "/v1/me/pin" keep the PIN record.
class FamilyMembersPlayer : public QObject {
    Q_OBJECT
public:
    explicit FamilyMembersPlayer(FamilyServiceDouble &service, QObject *parent = nullptr);

private:
    FamilyReply changeMember(const FamilyRequest &request);
    FamilyReply removeMember(const FamilyRequest &request);
    FamilyReply invite(const FamilyRequest &request);
    FamilyReply cancelInvite(const FamilyRequest &request);
    FamilyReply answerInvitation(const FamilyRequest &request);
    FamilyReply leaveShared(const FamilyRequest &request);
    void pushMembers();

    FamilyServiceDouble &mService;
};
