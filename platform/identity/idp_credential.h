#pragma once

#include <QString>

// A credential of an outside identity provider (Google), handed to the
// identity service's accounts:signInWithIdp. Either token may be empty, not
// both.
struct IdpCredential
{
    QString providerId;
    QString idToken;
    QString accessToken;

    static IdpCredential google(const QString &idToken, const QString &accessToken)
    {
        return {QStringLiteral("google.com"), idToken, accessToken};
    }
};
