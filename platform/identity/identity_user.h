#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The signed-in account as the identity service describes it.
struct IdentityUser
{
    QString uid;
    QString email;          // empty when the account has none
    bool emailVerified = false;
    QString displayName;
    QStringList providerIds; // "password", "google.com", ...
    QDateTime creationTime;  // UTC; invalid when unknown

    bool operator==(const IdentityUser &) const = default;

    // One element of the "users" list of an accounts:lookup reply; toJson
    // writes the same form (kept with the tokens in the credential store).
    static IdentityUser fromLookupJson(const QJsonObject &user);
    QJsonObject toJson() const;
};
