#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// What the identity client needs to know: the service's key and endpoint
// bases (the application fills them from app/service/config.h), where in the
// OS credential store the sign-in is kept, and the clock it judges token
// expiry by (tests move it).
struct IdentityOptions
{
    QString apiKey;
    QString identityBaseUrl;    // ".../identitytoolkit.googleapis.com/v1"
    QString secureTokenBaseUrl; // ".../securetoken.googleapis.com/v1"
    QString credentialService = QStringLiteral("Tarnevolt Lumenfold");
    QString credentialKey = QStringLiteral("identity/[DEFAULT]");
    int requestTimeoutMs = 20000;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
};
