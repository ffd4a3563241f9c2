#pragma once

#include "app/rules/rule_screens.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/family/child_device_player.h"
#include "tests/support/run_task.h"

#include <QJsonArray>
#include <QTest>

// The seeded family on the double with its devices played, the rules
// pieces registered with a clock the test sets, and a store loaded anew
// for each test.
struct StudyTimeFixture {
    std::unique_ptr<DevicesFixture> f;
    std::unique_ptr<ChildDevicePlayer> player;
    QDateTime now;

    bool start()
    {
        f = std::make_unique<DevicesFixture>();
        if (!f->isValid())
            return false;
        registerRuleScreens([this] { return now; });
        return true;
    }

    // Seeded again, `edit` applied to the service's copy of the device,
    // then loaded into the app.
    template<typename Edit>
    void reset(const QString &deviceId, Edit edit)
    {
        f->resetService();
        player = std::make_unique<ChildDevicePlayer>(*f->service);
        player->playEveryDevice();
        QJsonObject device = f->service->state().device(deviceId);
        QJsonObject policy = device.value("policy").toObject();
        edit(policy);
        device.insert("policy", policy);
        f->service->state().setDevice(device);
        tlmtest::runTask(f->session->family().loadFamily());
    }
    void reset() { reset(QStringLiteral("dev-pc-minh"), [](QJsonObject &) {}); }

    const ChildDevice &device(const QString &id) const { return *f->store->state().device(id); }
    int puts(const QString &id) const { return int(player->policies(id).size()); }
    QJsonObject lastPut(const QString &id) const { return player->policies(id).value(puts(id) - 1); }
};

// 2027-01-01 is a Friday; the test zone is seven hours ahead of UTC.
inline QDateTime localAt(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2027, 1, day), QTime(hour, minute, second), Qt::LocalTime);
}

inline QString utcText(const QDateTime &local)
{
    return local.toUTC().toString(Qt::ISODateWithMs);
}

inline QJsonObject scheduleJson(const char *label, QJsonArray days, const char *start, const char *end,
                                const char *action = "noInternet")
{
    return QJsonObject{{"id", QStringLiteral("s-") + QLatin1String(label)}, {"label", label}, {"days", days},
                       {"start", start}, {"end", end}, {"action", action}, {"enabled", true}};
}
