#include "tests/support/family/child_device_player.h"

#include <QJsonArray>
#include <QTimer>

namespace {
QString devicePath(const QString &id, const char *tail)
{
    return QStringLiteral("/v1/devices/") + id + QLatin1String(tail);
}
} // namespace

ChildDevicePlayer::ChildDevicePlayer(FamilyServiceDouble &service, QObject *parent)
    : QObject(parent), m_service(service)
{
}

void ChildDevicePlayer::play(const QString &deviceId)
{
    m_service.route("POST", devicePath(deviceId, "/command"),
                    [this, deviceId](const FamilyRequest &r) { return onCommand(deviceId, r); });
    m_service.route("PUT", devicePath(deviceId, "/policy"),
                    [this, deviceId](const FamilyRequest &r) { return onPolicy(deviceId, r); });
}

void ChildDevicePlayer::setRefusal(int status, const QString &message)
{
    m_refusalStatus = status;
    m_refusalMessage = message;
}

QJsonObject ChildDevicePlayer::status(const QString &deviceId) const
{
    return m_service.state().device(deviceId).value(QLatin1String("status")).toObject();
}

std::optional<FamilyReply> ChildDevicePlayer::refusalOrSilence() const
{
    if (m_mode == Mode::refuse)
        return FamilyReply::error(m_refusalStatus, m_refusalMessage);
    if (m_mode == Mode::silent)
        return FamilyReply::json(QJsonObject{{"ok", true}}).delayed(m_silentMs);
    return std::nullopt;
}

FamilyReply ChildDevicePlayer::onCommand(const QString &deviceId, const FamilyRequest &request)
{
    const QJsonObject command = request.json().toObject();
    m_commands[deviceId].append(command);
    if (auto other = refusalOrSilence())
        return *other;
    QJsonObject next = status(deviceId);
    const QString type = command.value(QLatin1String("type")).toString();
    const QString target = command.value(QLatin1String("target")).toString();
    if (type == QLatin1String("askPermission")) {
        // The child grants it on the device.
        QJsonObject perms = next.value(QLatin1String("perms")).toObject();
        perms.insert(target, true);
        next.insert(QStringLiteral("perms"), perms);
    } else if (type == QLatin1String("closeApp")) {
        QJsonArray kept;
        for (const QJsonValue &app : next.value(QLatin1String("runningApps")).toArray()) {
            if (app.toObject().value(QLatin1String("id")).toString() != target)
                kept.append(app);
        }
        next.insert(QStringLiteral("runningApps"), kept);
    }
    pushStatusLater(deviceId, next);
    return FamilyReply::json(QJsonObject{{"ok", true}});
}

FamilyReply ChildDevicePlayer::onPolicy(const QString &deviceId, const FamilyRequest &request)
{
    const QJsonObject policy = request.json().toObject();
    m_policies[deviceId].append(policy);
    if (auto other = refusalOrSilence())
        return *other;
    QJsonObject device = m_service.state().device(deviceId);
    device.insert(QStringLiteral("policy"), policy);
    m_service.state().setDevice(device);
    QJsonObject next = status(deviceId);
    const bool locked = policy.value(QLatin1String("lockedNow")).toBool();
    next.insert(QStringLiteral("locked"), locked);
    if (locked)
        next.insert(QStringLiteral("lockReason"), QStringLiteral("parent"));
    else
        next.remove(QStringLiteral("lockReason"));
    pushStatusLater(deviceId, next);
    return FamilyReply::json(QJsonObject{{"ok", true}});
}

void ChildDevicePlayer::pushStatusLater(const QString &deviceId, QJsonObject status)
{
    QJsonObject device = m_service.state().device(deviceId);
    device.insert(QStringLiteral("status"), status);
    m_service.state().setDevice(device);
    // After the acknowledgement has gone out.
    QTimer::singleShot(20, this, [this, deviceId, status] {
        m_service.realtime().push(QJsonObject{{"t", "status"}, {"deviceId", deviceId}, {"status", status}});
    });
}
