/*
 * Stands in for the program on a child's device by handling its command and policy requests. Both
 * handlers record the body, let otherAnswer cut the request short, and otherwise change the device
 * in the service's state and acknowledge. The family state is the one store of device data:
 * methods read a copy, alter it and write it back, so the order of the writes matters. Status news
 * travels separately, through pushStatusLater, and reaches the realtime socket shortly after the
 * state has changed.
 */
#include "tests/support/family/child_device_player.h"

#include "tests/support/family/reply_hold.h"
#include "tests/support/family/status_under_policy.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimer>

namespace {

QString devicePath(const QString &id, const char *tail)
{
    return QStringLiteral("/v1/devices/") + id + QLatin1String(tail);
}

QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

bool isComputer(const QString &platform)
{
    return platform == QLatin1String("windows") || platform == QLatin1String("macos");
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

void ChildDevicePlayer::playEveryDevice()
{
    // The id comes from the path: in "/v1/devices/tv1/command" segment 0 is "v1", segment 1 is
    // "devices" and segment 2 is "tv1".
    m_service.route("POST", QStringLiteral("/v1/devices/*/command"),
                    [this](const FamilyRequest &r) { return onCommand(r.segment(2), r); });
    m_service.route("PUT", QStringLiteral("/v1/devices/*/policy"),
                    [this](const FamilyRequest &r) { return onPolicy(r.segment(2), r); });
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

std::optional<FamilyReply> ChildDevicePlayer::otherAnswer(const QString &deviceId) const
{
    // Refusal and silence are tested before the device is looked up, so in those modes an unknown
    // device does not get the 404. A silent device's late "ok" comes with no change to the state,
    // because the callers return this reply as it is.
    if (m_mode == Mode::refuse)
        return FamilyReply::error(m_refusalStatus, m_refusalMessage);
    if (m_mode == Mode::silent)
        return FamilyReply::json(QJsonObject{{"ok", true}}).delayed(m_silentMs);
    if (m_service.state().device(deviceId).isEmpty())
        return FamilyReply::error(404, QStringLiteral("device not found"));
    return std::nullopt;
}

// Works on a copy and stores nothing; onCommand does that with the result. A type without a branch
// of its own, such as "signOut", changes only "lastSeen".
QJsonObject ChildDevicePlayer::statusAfter(const QJsonObject &device, const QJsonObject &command) const
{
    QJsonObject next = device.value(QLatin1String("status")).toObject();
    const QString type = command.value(QLatin1String("type")).toString();
    const QString target = command.value(QLatin1String("target")).toString();
    const QString platform = device.value(QLatin1String("platform")).toString();
    if (type == QLatin1String("askPermission")) {
        // The child grants it on the device.
        QJsonObject perms = next.value(QLatin1String("perms")).toObject();
        perms.insert(target, true);
        next.insert(QStringLiteral("perms"), perms);
    } else if (type == QLatin1String("closeApp")) {
        // The list is rebuilt without the target: with "a" and "b" running and target "a", only
        // "b" is kept. A target that is not running leaves the list as it was.
        QJsonArray kept;
        for (const QJsonValue &app : next.value(QLatin1String("runningApps")).toArray()) {
            if (app.toObject().value(QLatin1String("id")).toString() != target)
                kept.append(app);
        }
        next.insert(QStringLiteral("runningApps"), kept);
    } else if (type == QLatin1String("powerOn")) {
        next.insert(QStringLiteral("power"), QStringLiteral("on"));
    } else if (type == QLatin1String("shutdown") && platform == QLatin1String("samsungTv")) {
        next.insert(QStringLiteral("power"), QStringLiteral("off"));
    } else if (type == QLatin1String("shutdown") && !isComputer(platform)) {
        // A phone cannot power itself off: its screen locks and goes dark.
        next.insert(QStringLiteral("inUse"), false);
    } else if (type == QLatin1String("shutdown") || type == QLatin1String("restart")) {
        // Reached by a shutdown on windows or macos and by a restart on any platform, since the
        // earlier branches have already taken the other shutdowns. The order of these branches
        // therefore matters.
        next.insert(QStringLiteral("connected"), false);
        next.insert(QStringLiteral("inUse"), false);
        next.insert(QStringLiteral("runningApps"), QJsonArray{});
    }
    next.insert(QStringLiteral("lastSeen"), nowText());
    return next;
}

FamilyReply ChildDevicePlayer::onCommand(const QString &deviceId, const FamilyRequest &request)
{
    const QJsonObject command = request.json().toObject();
    // Recorded before any refusal, so a test can see commands that were refused or left
    // unanswered.
    m_commands[deviceId].append(command);
    if (auto other = otherAnswer(deviceId))
        return *other;
    QJsonObject device = m_service.state().device(deviceId);
    // Only commands that get this far use up a number: after one refused command, the first
    // answered one is still cmd-1.
    const QString id = QStringLiteral("cmd-%1").arg(++m_commandCount);
    const QString type = command.value(QLatin1String("type")).toString();
    // The device's last command is one of the device commands; a
    // permission request is not one.
    static const QStringList kDeviceCommands{"shutdown", "restart", "signOut", "closeApp", "powerOn"};
    if (kDeviceCommands.contains(type)) {
        QJsonObject record{{"id", id}, {"type", type}, {"createdAt", nowText()}};
        if (command.contains(QLatin1String("target")))
            record.insert(QStringLiteral("target"), command.value(QLatin1String("target")));
        device.insert(QStringLiteral("command"), record);
        // The record must be stored before pushStatusLater runs, because that method reads the
        // device from the state again and replaces only its status. Left in the local copy alone,
        // the record would be lost.
        m_service.state().setDevice(device);
    }
    QJsonObject next = statusAfter(device, command);
    // Set for a permission request too, which has an id but leaves the device's "command"
    // untouched.
    next.insert(QStringLiteral("lastCommandId"), id);
    pushStatusLater(deviceId, next);
    if (type == QLatin1String("restart")) {
        // The status is read when the timer fires, not when the restart was asked for, so changes
        // made while the device was offline are kept. If the device has been removed by then,
        // pushStatusLater finds nothing and sends nothing.
        QTimer::singleShot(m_restartMs, this, [this, deviceId] {
            QJsonObject back = status(deviceId);
            back.insert(QStringLiteral("connected"), true);
            back.insert(QStringLiteral("inUse"), true);
            back.insert(QStringLiteral("lastSeen"), nowText());
            pushStatusLater(deviceId, back);
        });
    }
    return FamilyReply::json(QJsonObject{{"ok", true}});
}

FamilyReply ChildDevicePlayer::onPolicy(const QString &deviceId, const FamilyRequest &request)
{
    const QJsonObject policy = request.json().toObject();
    m_policies[deviceId].append(policy);
    if (auto other = otherAnswer(deviceId))
        return *other;
    if (!m_holdPolicies) {
        storePolicy(deviceId, policy);
        return FamilyReply::json(QJsonObject{{"ok", true}});
    }
    // The closure holds its own copy of the policy, so several held requests each store what they
    // carried. Until the release the state still shows the old policy.
    auto hold = std::make_shared<ReplyHold>();
    hold->onRelease = [this, deviceId, policy] { storePolicy(deviceId, policy); };
    m_held.append(hold);
    return FamilyReply::json(QJsonObject{{"ok", true}}).heldBy(hold);
}

void ChildDevicePlayer::storePolicy(const QString &deviceId, const QJsonObject &policy)
{
    QJsonObject device = m_service.state().device(deviceId);
    device.insert(QStringLiteral("policy"), policy);
    m_service.state().setDevice(device);
    // This event is due after 10 ms and the status after 20 ms, so the policy is announced first.
    // The device is read again when the timer fires, and by then it also holds the new status,
    // which pushStatusLater stores below without delay.
    if (m_pushPolicies) {
        QTimer::singleShot(10, this, [this, deviceId] {
            const QJsonObject stored = m_service.state().device(deviceId);
            if (!stored.isEmpty())
                m_service.realtime().push(QJsonObject{{"t", "device"}, {"device", stored}});
        });
    }
    // The status is worked out from the policy just stored and the local time. Lock schedules
    // count only if the test has turned them on.
    pushStatusLater(deviceId, statusUnderPolicy(policy, status(deviceId), QDateTime::currentDateTime(), m_followSchedules));
}

int ChildDevicePlayer::heldPolicyReplies() const
{
    return int(m_held.size());
}

bool ChildDevicePlayer::releaseNext()
{
    if (m_held.isEmpty())
        return false;
    // Taking the oldest first stores held policies in the order they arrived, so the newest one
    // ends up in force.
    m_held.takeFirst()->release();
    return true;
}

// Sends the event at once and leaves the status as it is, unlike storePolicy, which also derives a
// new status from the policy.
void ChildDevicePlayer::pushPolicyChange(const QString &deviceId, const QJsonObject &policy)
{
    QJsonObject device = m_service.state().device(deviceId);
    if (device.isEmpty())
        return;
    device.insert(QStringLiteral("policy"), policy);
    m_service.state().setDevice(device);
    m_service.realtime().push(QJsonObject{{"t", "device"}, {"device", device}});
}

// The state changes immediately and only the push waits, so status() gives the new value before
// the event is out. Each push carries its own copy: two commands in quick succession produce two
// events, the second built on the first one's status.
void ChildDevicePlayer::pushStatusLater(const QString &deviceId, QJsonObject status)
{
    QJsonObject device = m_service.state().device(deviceId);
    if (device.isEmpty())
        return;
    device.insert(QStringLiteral("status"), status);
    m_service.state().setDevice(device);
    // After the acknowledgement has gone out.
    QTimer::singleShot(20, this, [this, deviceId, status] {
        m_service.realtime().push(QJsonObject{{"t", "status"}, {"deviceId", deviceId}, {"status", status}});
    });
}
