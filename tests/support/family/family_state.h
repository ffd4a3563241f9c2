#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The family the double serves by default: the snapshot of GET /v1/family
// and the replies of the invitations and members lists. Tests change the
// members they need; the stand-in serves it as it is.
struct ServiceFamilyState {
    QJsonObject family;      // GET /v1/family
    QJsonArray invitations;  // "invitations" of GET /v1/family/invitations
    QJsonObject members;     // GET /v1/family/members
    QJsonValue pin;          // "pin" of GET /v1/me/pin; null when none is stored
    QJsonObject groups;      // family groups and chats (FamilyChatPlayer); empty: seeded on first use

    // A small family: three children's devices (a Windows PC, an Android
    // phone, a Samsung TV) with recent statuses and one pending request.
    static ServiceFamilyState seeded();

    QJsonArray devices() const { return family.value(QLatin1String("devices")).toArray(); }
    QJsonObject device(const QString &id) const;
    void setDevice(const QJsonObject &device); // replaces the device with its id, or appends it
    bool removeDevice(const QString &id);

    QJsonArray pendingRequests() const { return family.value(QLatin1String("pendingRequests")).toArray(); }
    void setPendingRequests(const QJsonArray &requests) { family.insert(QLatin1String("pendingRequests"), requests); }

    // The whole state as one JSON object, and back (false when the object
    // lacks a family).
    QJsonObject toJson() const;
    bool fromJson(const QJsonObject &json);
};
