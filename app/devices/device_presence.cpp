#include "app/devices/device_presence.h"

#include "app/l10n/current_catalogue.h"
#include "app/l10n/text_tables.h"
#include "app/service/child_device.h"

namespace {

// Whole minutes from `seen` to `now`, truncated toward zero.
qint64 minutesSince(const QDateTime &seen, const QDateTime &now)
{
    return seen.msecsTo(now) / 60000;
}

} // namespace

bool isDeviceLive(const DeviceStatus &status, const QDateTime &now)
{
    if (status.connected == false || !status.lastSeen)
        return false;
    return minutesSince(*status.lastSeen, now) < 12;
}

bool isDeviceOnline(const ChildDevice &device, const QDateTime &now)
{
    if (device.platform != DevicePlatform::ios)
        return isDeviceLive(device.status, now);
    return device.status.lastSeen && minutesSince(*device.status.lastSeen, now) < 60;
}

bool isReportOnlyOnline(const ChildDevice &device, const QDateTime &now)
{
    return isDeviceOnline(device, now) && !isDeviceLive(device.status, now);
}

bool isTemporarilyUnlocked(const DevicePolicy &policy, const QDateTime &now)
{
    return policy.unlockUntil && now < *policy.unlockUntil;
}

bool isLockedByParent(const DevicePolicy &policy, const QDateTime &now)
{
    if (isTemporarilyUnlocked(policy, now))
        return false;
    if (policy.lockedNow)
        return true;
    return policy.lockedUntil && now < *policy.lockedUntil;
}

std::optional<int> todayLimitMinutes(const DevicePolicy &policy, const QDateTime &now)
{
    const int weekday = now.toLocalTime().date().dayOfWeek();
    const auto it = policy.weeklyLimitsMin.constFind(weekday);
    if (it != policy.weeklyLimitsMin.constEnd())
        return it.value();
    return policy.dailyLimitMin;
}

const QStringList &permissionNames()
{
    static const QStringList names{QStringLiteral("admin"), QStringLiteral("overlay"), QStringLiteral("usage"),
                                   QStringLiteral("camera"), QStringLiteral("mic"), QStringLiteral("micToggle"),
                                   QStringLiteral("camToggle"), QStringLiteral("location"),
                                   QStringLiteral("notifications"), QStringLiteral("accessibility")};
    return names;
}

QStringList missingPermissions(const DeviceStatus &status)
{
    QStringList missing;
    for (const QString &name : permissionNames()) {
        const auto it = status.permissions.constFind(name);
        if (it != status.permissions.constEnd() && !it.value())
            missing.append(name);
    }
    return missing;
}

bool hardwareAllows(const DeviceStatus &status, const QString &key)
{
    return status.hardware.value(key, true);
}

bool supportsLocation(const ChildDevice &device)
{
    return device.platform != DevicePlatform::samsungTv && hardwareAllows(device.status, QStringLiteral("location"));
}

QString lastUpdateText(const ChildDevice &device, const QDateTime &now)
{
    const S &s = currentCatalogue();
    if (!device.status.lastSeen)
        return s.deviceNotConnected();
    const qint64 minutes = qMax<qint64>(0, minutesSince(*device.status.lastSeen, now));
    const qint64 hours = minutes / 60;
    const qint64 days = minutes / (24 * 60);
    if (device.platform == DevicePlatform::ios) {
        const TextTable &texts = textTables::devicePresence();
        if (minutes < 60)
            return texts.text(QStringLiteral("updatedMin"), {{QStringLiteral("n"), QString::number(minutes)}});
        if (hours <= 23)
            return texts.text(QStringLiteral("updatedHours"), {{QStringLiteral("n"), QString::number(hours)}});
        return texts.text(QStringLiteral("updatedDays"), {{QStringLiteral("n"), QString::number(days)}});
    }
    if (minutes < 60)
        return s.deviceOffMinutesAgo(int(minutes));
    if (hours > 23)
        return s.deviceOffDaysAgo(int(days));
    return s.deviceOffHoursAgo(int(hours));
}

QString presenceText(const ChildDevice &device, const QDateTime &now)
{
    if (isDeviceOnline(device, now) && !isReportOnlyOnline(device, now))
        return currentCatalogue().devicePresenceOnline();
    return lastUpdateText(device, now);
}

bool isDesktopDevice(const ChildDevice &device)
{
    return device.platform == DevicePlatform::windows || device.platform == DevicePlatform::macos;
}
