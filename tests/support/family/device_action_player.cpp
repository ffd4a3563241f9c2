/*
 * Answers the quick actions a parent can send to a device. The constructor registers one small
 * answer function per action, and route() wraps each with the shared work of finding the device
 * and reading whether it is online. Nothing is written to the family state.
 */
#include "tests/support/family/device_action_player.h"

#include <QDateTime>
#include <QJsonObject>
#include <QRandomGenerator>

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
    route("uninstall-code", [](const QString &, bool) {
        // The number lies between 0 and 99999999 and is padded with zeros to eight digits, so 4217
        // becomes "00004217".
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
        // A device whose status has no "connected" value counts as online.
        return answer(id, status.value(QLatin1String("connected")).toBool(true));
    });
}
