#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

struct ChildDevice;
struct DevicePolicy;
struct DeviceStatus;

// Presence and lock readings of a device at the moment `now`.

// Not disconnected, and seen fewer than 12 minutes ago.
bool isDeviceLive(const DeviceStatus &status, const QDateTime &now);
// Live; an iPhone or iPad reports in the background and counts as online
// for an hour after it was seen.
bool isDeviceOnline(const ChildDevice &device, const QDateTime &now);
bool isReportOnlyOnline(const ChildDevice &device, const QDateTime &now);

bool isTemporarilyUnlocked(const DevicePolicy &policy, const QDateTime &now);
bool isLockedByParent(const DevicePolicy &policy, const QDateTime &now);
// The weekday's own limit when set, else the daily limit.
std::optional<int> todayLimitMinutes(const DevicePolicy &policy, const QDateTime &now);

// The permission names in the order they are listed.
const QStringList &permissionNames();
// Permissions the status reports as exactly false, in list order.
QStringList missingPermissions(const DeviceStatus &status);
// True unless the status reports the hardware key as false.
bool hardwareAllows(const DeviceStatus &status, const QString &key);
bool supportsLocation(const ChildDevice &device);
// A Windows or macOS computer.
bool isDesktopDevice(const ChildDevice &device);

// "Off · 5 min ago"; for an iPhone or iPad a built-in English or
// Vietnamese "Updated ..." line.
QString lastUpdateText(const ChildDevice &device, const QDateTime &now);
// The presence line: the online label, or lastUpdateText.
QString presenceText(const ChildDevice &device, const QDateTime &now);
