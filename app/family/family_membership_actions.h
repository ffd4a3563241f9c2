#pragma once

#include "app/service/family_invitation.h"
#include "app/service/member_role.h"

#include <QCoroTask>
#include <QString>

class SignedInSession;

// The catalogue's label of an access level.
QString memberRoleLabel(MemberRole role);

// The inviting parent: "name (e-mail)", the name or the e-mail alone, "?".
QString nameWithDetailLabel(const FamilyInvitation &invitation);

// POST .../accept or .../decline. The invitation leaves the store's list
// whatever the outcome; a failure is passed on; an acceptance then reloads
// the family (the other family's devices appear).
QCoro::Task<> respondToInvitation(SignedInSession &session, FamilyInvitation invitation, bool accept);

// POST /v1/family/join with the code as typed, then the family reload.
QCoro::Task<> joinFamily(SignedInSession &session, QString code);
