#pragma once

#include "tests/support/family/child_request_player.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/pairing_player.h"

#include <QHash>
#include <QObject>
#include <QTimer>

// Keeps the demo family going between the parent's actions, on three timers
// whose intervals are given (0 switches one off):
// - usage: every device that is on reports in; one that is also unlocked
//   has used one more minute today (on its running or top app), so its
//   remaining time falls until the daily limit locks it; a new day starts
//   from 0; a computer that was shut down, or a phone whose screen was
//   turned off, is taken up again after kWakeAfterTicks ticks;
// - battery: a phone's battery drains while it is on, charges from 15 % to
//   full, reported as a "location" event;
// - requests: now and then a child asks for more time or for the Internet
//   (at most kMaxPending requests wait at once).
// And a pairing code handed out is entered on a new phone of that child
// after the link delay, while the code is still valid.
class FamilyLife : public QObject {
    Q_OBJECT
public:
    struct Intervals {
        int usageMs = 60000;
        int batteryMs = 120000;
        int requestMs = 300000;
        int linkMs = 20000;
    };
    static constexpr int kWakeAfterTicks = 30;
    static constexpr int kMaxPending = 3;

    FamilyLife(FamilyServiceDouble &service, ChildRequestPlayer &requests, PairingPlayer &pairing, Intervals intervals,
               QObject *parent = nullptr);

    // Whether lock schedules lock the devices as time is used (on by default).
    void setFollowSchedules(bool follow) { mFollowSchedules = follow; }

private:
    void linkLater();
    void onUsageTick();
    void onBatteryTick();
    void onRequestTick();
    void pushStatus(const QString &deviceId, const QJsonObject &status);

    FamilyServiceDouble &mService;
    ChildRequestPlayer &mRequests;
    PairingPlayer &mPairing;
    int mLinkMs;
    bool mFollowSchedules = true;
    QTimer mUsage;
    QTimer mBattery;
    QTimer mRequest;
    QHash<QString, int> mOffTicks;
    int mRequestCount = 0;
};
