#include "tests/support/family/device_action_player.h"

#include <QDateTime>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>

namespace {
QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}
} // namespace

DeviceActionPlayer::DeviceActionPlayer(FamilyServiceDouble &service, QObject *parent)
    : QObject(parent), mService(service)
{
    route("ring", [](const QString &, bool online) { return FamilyReply::json(QJsonObject{{"online", online}}); });
    route("update", [](const QString &, bool online) {
        return FamilyReply::json(QJsonObject{{"online", online}, {"requestedAt", nowText()}});
    });
    route("locate", [this](const QString &id, bool online) {
        if (online)
            QTimer::singleShot(mLocateMs, this, [this, id] { reportPosition(id); });
        return FamilyReply::json(QJsonObject{{"online", online}, {"requestedAt", nowText()}});
    });
    route("uninstall-code", [](const QString &, bool) {
        const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(100000000), 8, 10, QLatin1Char('0'));
        const QString until = QDateTime::currentDateTimeUtc().addSecs(3600).toString(Qt::ISODateWithMs);
        return FamilyReply::json(QJsonObject{{"code", code}, {"validUntil", until}});
    });
    route("peek", [](const QString &, bool) { return FamilyReply::json(QJsonObject{{"ok", true}}); });
}

void DeviceActionPlayer::route(const char *action, Action answer)
{
    mService.route("POST", QStringLiteral("/v1/devices/*/") + QLatin1String(action), [this, answer](const FamilyRequest &r) {
        const QString id = r.segment(2);
        const QJsonObject device = mService.state().device(id);
        if (device.isEmpty())
            return FamilyReply::error(404, QStringLiteral("device not found"));
        const QJsonObject status = device.value(QLatin1String("status")).toObject();
        return answer(id, status.value(QLatin1String("connected")).toBool(true));
    });
}

void DeviceActionPlayer::reportPosition(const QString &deviceId)
{
    QJsonObject device = mService.state().device(deviceId);
    QJsonObject location = device.value(QLatin1String("location")).toObject();
    if (device.isEmpty() || location.isEmpty())
        return;
    // A few metres from the last fix.
    auto jitter = [] { return (QRandomGenerator::global()->bounded(200) - 100) / 1000000.0; };
    location.insert(QStringLiteral("lat"), location.value(QLatin1String("lat")).toDouble() + jitter());
    location.insert(QStringLiteral("lon"), location.value(QLatin1String("lon")).toDouble() + jitter());
    location.insert(QStringLiteral("at"), nowText());
    device.insert(QStringLiteral("location"), location);
    mService.state().setDevice(device);
    mService.realtime().push(QJsonObject{{"t", "location"}, {"deviceId", deviceId}, {"location", location}});
}
