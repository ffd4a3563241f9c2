#pragma once

#include "app/service/service_client.h"

#include <QString>
#include <QUrl>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

// What the service answers to a start or a join: this member's credential
// on the call's socket, the ICE servers for every peer connection, and
// whether somebody is in the call already.
struct GroupCallEntry {
    QString token;
    QVariantList ice;    // absent counts as empty
    bool joined = false; // exactly true in the reply
    bool operator==(const GroupCallEntry &) const = default;
};

// A family group's call. Fails with ServiceFailure; a reply that is not an
// entry is badReply. `family` is the "family" query: a shared family's id,
// none for the own family.
class GroupCallApi {
public:
    explicit GroupCallApi(ServiceClient client) : mClient(std::move(client)) {}

    // POST groups/<id>/call {"video"}.
    QCoro::Task<GroupCallEntry> start(QString groupId, bool video, std::optional<QString> family) const;
    // POST groups/<id>/call/<callId>/join.
    QCoro::Task<GroupCallEntry> join(QString groupId, QString callId, std::optional<QString> family) const;
    // POST groups/<id>/call/<callId>/decline.
    QCoro::Task<> decline(QString groupId, QString callId, std::optional<QString> family) const;

private:
    ServiceClient mClient;
};

// The call's socket: the service address with "/v1/gcall/ws" and only the
// token as query, "wss" for "https" and "ws" otherwise.
QUrl groupCallSocketUrl(const QString &token);
