#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// An ID token with what it says about the user (its claims, e.g.
// "email_verified") and when it stops being accepted.
struct IdTokenResult
{
    QString token;
    QJsonObject claims;
    QDateTime expirationTime; // UTC, from the service's expiresIn
    QString signInProvider;   // claim firebase.sign_in_provider

    // Reads the claims of a JWT without checking its signature (the service
    // checks it; the client only reads what it was given). Not a JWT: empty.
    static QJsonObject decodeClaims(const QString &token);
};
