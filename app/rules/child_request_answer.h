#pragma once

#include "app/service/child_device.h"
#include "app/service/child_request.h"
#include "app/service/policy_saves.h"

#include <QCoroTask>
#include <QDateTime>
#include <optional>

#include <QObject>
#include <QSet>

class FamilyStore;
class SignedInSession;

// The requests of a session granted through the policy whose answer has
// not reached the service yet.
class GrantedRequests : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QSet<QString> ids;
};
GrantedRequests &grantedRequestsOf(SignedInSession &session);

// Extra time for today: raises today's bonus and opens (or extends) a
// temporary unlock of that many minutes.
QCoro::Task<> grantExtraTime(SignedInSession &session, ChildDevice device, int minutes,
                             QDateTime now = QDateTime::currentDateTime());

// Internet time: internetOkUntil moved to base + minutes (base: now, or a
// later present end), in UTC; saved.
QCoro::Task<> grantInternetTime(SignedInSession &session, ChildDevice device, int minutes,
                                QDateTime now = QDateTime::currentDateTime());

// Grants the time or the internet allowance locally when the device is
// known, posts the answer to /v1/requests/<id>, then drops the request from
// the store. A failure is passed on and the request stays. A request whose
// grant was saved but whose answer failed is not granted again: the next
// approval only posts, with minutes 0.
QCoro::Task<> answerChildRequest(SignedInSession &session, ChildRequest request, bool approve,
                                 std::optional<int> minutes = std::nullopt,
                                 QDateTime now = QDateTime::currentDateTime());

// The signed-in member may change the device (no device: the member's role).
bool canEdit(const FamilyStore &store, const ChildDevice *device);
