#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The family the double serves by default: the snapshot of GET /v1/family
// and the replies of the invitations and members lists. Tests change the
// members they need; the stand-in serves it as it is.
struct ServiceFamilyState {
    QJsonObject family;      // GET /v1/family
    QJsonArray invitations;  // "invitations" of GET /v1/family/invitations
    QJsonObject members;     // GET /v1/family/members

    // A small family: three children's devices (a Windows PC, an Android
    // phone, a Samsung TV) with recent statuses and one pending request.
    static ServiceFamilyState seeded();

    QJsonArray devices() const { return family.value(QLatin1String("devices")).toArray(); }
    QJsonObject device(const QString &id) const;
    void setDevice(const QJsonObject &device); // replaces the device with its id, or appends it
};
