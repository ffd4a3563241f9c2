#pragma once

#include "app/service/device_policy.h"
#include "app/service/pairing_code.h"

#include <QCoroTask>
#include <QString>

#include <chrono>

class FamilyStore;
class SignedInSession;

// POST "/v1/pairing" with {"childName", "policy"}; yields the code and its
// expiry (local time). Fails with ServiceFailure: the service's refusal,
// or badReply when "code" or "expiresAt" is missing, not a text or not a
// valid time.
QCoro::Task<PairingCode> postPairingRequest(SignedInSession &session, QString childName, DevicePolicy policy);

// "MM:SS" of whole minutes (not capped at 59) and seconds; negative
// durations read as zero.
QString formatCountdown(std::chrono::microseconds remaining);
