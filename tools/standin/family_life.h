#pragma once

#include "tests/support/family/child_request_player.h"
#include "tests/support/family/family_service_double.h"

#include <QHash>
#include <QObject>
#include <QTimer>

// Keeps the demo family going between the parent's actions, on three timers
// whose intervals are given (0 switches one off):
// - usage: every device that is on reports in; one that is also unlocked
//   has used one more minute today (on its running or top app), so its
//   remaining time falls until the daily limit locks it; a new day starts
//   from 0; a computer that was shut down is switched on again after
//   kWakeAfterTicks ticks;
// - battery: a phone's battery drains while it is on, charges from 15 % to
//   full, reported as a "location" event;
// - requests: now and then a child asks for more time or for the Internet
//   (at most kMaxPending requests wait at once).
class FamilyLife : public QObject {
    Q_OBJECT
public:
    struct Intervals {
        int usageMs = 60000;
        int batteryMs = 120000;
        int requestMs = 300000;
    };
    static constexpr int kWakeAfterTicks = 30;
    static constexpr int kMaxPending = 3;

    FamilyLife(FamilyServiceDouble &service, ChildRequestPlayer &requests, Intervals intervals, QObject *parent = nullptr);

private:
    void onUsageTick();
    void onBatteryTick();
    void onRequestTick();
    void pushStatus(const QString &deviceId, const QJsonObject &status);

    FamilyServiceDouble &mService;
    ChildRequestPlayer &mRequests;
    QTimer mUsage;
    QTimer mBattery;
    QTimer mRequest;
    QHash<QString, int> mOffTicks;
    int mRequestCount = 0;
};
