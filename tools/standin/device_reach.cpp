/*
 * Answers from the device's stored JSON alone, as a chain of refusals: whatever no test turns down
 * is taken.
 */
#include "tools/standin/device_reach.h"

bool deviceTakesSession(const QJsonObject &device, const QString &kind)
{
    if (device.isEmpty())
        return false;
    const QJsonObject status = device.value(QLatin1String("status")).toObject();
    // Only an explicit false refuses; a status without this key counts as reachable, and likewise
    // for inUse below.
    if (status.value(QLatin1String("connected")) == QJsonValue(false))
        return false;
    if (status.value(QLatin1String("power")) == QLatin1String("off"))
        return false;
    const QString platform = device.value(QLatin1String("platform")).toString();
    const bool computer = platform == QLatin1String("windows") || platform == QLatin1String("macos");
    if (!computer && kind == QLatin1String("camera") && status.value(QLatin1String("inUse")) == QJsonValue(false))
        return false;
    return true;
}
