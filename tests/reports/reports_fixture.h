#pragma once

#include "app/service/signed_in_session.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/family/child_device_player.h"
#include "tests/support/family/usage_player.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <memory>

class QWidget;

// The family-service double with its usage player and child-device
// player, and a signed-in session loaded from it, for the report screens.
class ReportsFixture {
public:
    ReportsFixture();
    bool isValid() const { return rt.isValid(); }

    // The seeded family again, a fresh session and players; `extra` devices
    // (JSON as the service sends them) are added to the family first.
    bool start(const QList<QJsonObject> &extra = {});
    // The same after `edit` changed the seeded family.
    bool startWith(const std::function<void(ServiceFamilyState &)> &edit);
    void stop();

    SignedInSession &session() { return *m_session; }
    UsagePlayer &usage() { return *m_usage; }
    ChildDevicePlayer &devices() { return *m_devices; }
    FamilyServiceDouble &service() { return *rt.service; }
    bool push(const QJsonObject &frame);

    // The day key of today minus n calendar days.
    static QString dayKey(int daysBack, QDate today = QDate::currentDate());

    RealtimeFixture rt;

private:
    std::unique_ptr<SignedInSession> m_session;
    std::unique_ptr<UsagePlayer> m_usage;
    std::unique_ptr<ChildDevicePlayer> m_devices;
};

// An iPhone of the family as the service sends it.
QJsonObject iphoneJson(const QString &id, const QJsonObject &status = {});
// Waits until `done` holds or `ms` pass.
bool waitFor(const std::function<bool()> &done, int ms = 20000);
// The text of the label named `name` under `root`; empty when there is none.
QString labelText(QWidget *root, const QString &name);
