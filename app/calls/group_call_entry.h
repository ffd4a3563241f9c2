#pragma once

#include "app/service/family_group.h"
#include "app/service/service_url.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <optional>

class FamilyGroupsController;
class QWebSocket;
class ServiceFailure;

// What the service answers to a start or a join: this member's credential
// on the call's socket, the ICE servers for every peer connection, and
// whether somebody is in the call already.
struct GroupCallEntry {
    QString token;
    QVariantList ice;    // absent counts as empty
    bool joined = false; // exactly true in the reply
    bool operator==(const GroupCallEntry &) const = default;
};

// The "family" query of a group request: the group's family when it is
// not the one the app holds; none otherwise.
std::optional<ServiceQuery> groupFamilyQuery(const FamilyGroupsController &groups, const FamilyGroup &group);

// POST /v1/groups/{id}/call {"video"}. Fails with ServiceFailure.
QCoro::Task<GroupCallEntry> startGroupCallRequest(const FamilyGroupsController &groups, FamilyGroup group, bool video);
// POST /v1/groups/{id}/call/{callId}/join. Fails with ServiceFailure.
QCoro::Task<GroupCallEntry> joinGroupCallRequest(const FamilyGroupsController &groups, FamilyGroup group, QString callId);
// POST /v1/groups/{id}/call/{callId}/decline; a failure is only logged.
QCoro::Task<> declineGroupCall(const FamilyGroupsController &groups, FamilyGroup group, QString callId);

// The end reason of a refused entry: "full" for 409 or the service's "đủ",
// then "gone" for 410 or "kết thúc", else "failed".
QString groupEntryFailureReason(const ServiceFailure &failure);

// The call's socket: the service address with "/v1/gcall/ws" and only the
// token as query, "wss" for "https" and "ws" otherwise.
QUrl groupCallSocketUrl(const QString &token);
// A new socket opening that address with the service's certificate trust.
QWebSocket *openGroupCallSocket(const QString &token);
