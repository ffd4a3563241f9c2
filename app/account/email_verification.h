#pragma once

#include "platform/identity/identity_user.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonValue>

#include <chrono>
#include <optional>

class IdentityClient;

// Whether a signed-in parent must confirm the e-mail address first:
// password accounts created from verificationCutoff on, unverified.

struct AccountLookup
{
    bool emailVerified = false;
    std::optional<QDateTime> createdAt;
};

// 2026-11-16 00:00:00 UTC.
QDateTime verificationCutoff();

bool needsEmailVerification(const IdentityUser &user, std::optional<bool> emailVerified = std::nullopt,
                            std::optional<QDateTime> createdAt = std::nullopt);

// The first element of "users" of an accounts:lookup reply; none otherwise.
std::optional<AccountLookup> parseAccountLookup(const QJsonValue &value);

// POST <identity base>/accounts:lookup?key=... with {"idToken": token}, at
// most `limit`; none for any failure.
QCoro::Task<std::optional<AccountLookup>> lookupAccountVerification(
    QString identityBaseUrl, QString idToken, QString apiKey,
    std::chrono::milliseconds limit = std::chrono::milliseconds(15000));

// Reloads the user, reads the token's "email_verified" claim and the
// account lookup, then decides; failures of those steps only reduce what it
// decides on. The identity client must outlive the call.
QCoro::Task<bool> checkEmailVerificationNeeded(IdentityClient &identity, IdentityUser user);
