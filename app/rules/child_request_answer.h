#pragma once

#include "app/service/child_device.h"
#include "app/service/child_request.h"
#include "app/service/policy_saves.h"

#include <QCoroTask>
#include <QDateTime>
#include <optional>

class FamilyStore;
class SignedInSession;

// Extra time for today: raises today's bonus and opens (or extends) a
// temporary unlock of that many minutes.
QCoro::Task<> grantExtraTime(SignedInSession &session, ChildDevice device, int minutes,
                             QDateTime now = QDateTime::currentDateTime());

// Grants the time or the internet allowance locally when the device is
// known, posts the answer to /v1/requests/<id>, then drops the request from
// the store. A failure is passed on and the request stays.
QCoro::Task<> answerChildRequest(SignedInSession &session, ChildRequest request, bool approve,
                                 std::optional<int> minutes = std::nullopt);

// The signed-in member may change the device (no device: the member's role).
bool canEdit(const FamilyStore &store, const ChildDevice *device = nullptr);
