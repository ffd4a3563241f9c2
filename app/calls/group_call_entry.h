#pragma once

#include "app/service/api/group_call_api.h"
#include "app/service/family_group.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class FamilyGroupsController;
class QWebSocket;
class ServiceFailure;

// The group's call through GroupCallApi, with the group's family as the
// "family" query when it is not the one the app holds.
// Start, {"video"}. Fails with ServiceFailure.
QCoro::Task<GroupCallEntry> startGroupCallRequest(const FamilyGroupsController &groups, FamilyGroup group, bool video);
// Join. Fails with ServiceFailure.
QCoro::Task<GroupCallEntry> joinGroupCallRequest(const FamilyGroupsController &groups, FamilyGroup group, QString callId);
// Decline; a failure is only logged.
QCoro::Task<> declineGroupCall(const FamilyGroupsController &groups, FamilyGroup group, QString callId);

// The end reason of a refused entry: "full" for 409 or the service's "đủ",
// then "gone" for 410 or "kết thúc", else "failed".
QString groupEntryFailureReason(const ServiceFailure &failure);

// A new socket opening groupCallSocketUrl(token) with the service's certificate trust.
QWebSocket *openGroupCallSocket(const QString &token);
