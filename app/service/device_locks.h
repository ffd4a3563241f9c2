#pragma once

#include "app/service/child_device.h"

#include <QDateTime>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class SignedInSession;

// A timed lock: lockedNow off, lockedUntil = the moment in UTC (none ends
// the timed lock), the temporary unlock cleared; saved.
DevicePolicy lockedUntilPolicy(const DevicePolicy &policy, const std::optional<QDateTime> &until);
QCoro::Task<> lockDeviceUntil(SignedInSession &session, ChildDevice device, std::optional<QDateTime> until);

// Locks (or unlocks) every device of the child with this name, in list
// order: lockedNow = locked, timed lock and temporary unlock cleared. All
// saves start at once; completes when all have completed and then fails
// with the first failure, if any.
QCoro::Task<> lockAllDevicesOf(SignedInSession &session, QString childName, bool locked);
