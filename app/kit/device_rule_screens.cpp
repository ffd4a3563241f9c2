#include "app/kit/device_rule_screens.h"

#include <QHash>

namespace {

// Filled once at start-up on the UI thread.
QHash<QString, DeviceCardBuilder> &cards()
{
    static QHash<QString, DeviceCardBuilder> held;
    return held;
}

QHash<QString, DeviceScreenOpener> &screens()
{
    static QHash<QString, DeviceScreenOpener> held;
    return held;
}

} // namespace

void setDeviceCard(const QString &key, DeviceCardBuilder builder)
{
    cards().insert(key, std::move(builder));
}

DeviceCardBuilder deviceCard(const QString &key)
{
    return cards().value(key);
}

void setDeviceScreen(const QString &key, DeviceScreenOpener opener)
{
    screens().insert(key, std::move(opener));
}

DeviceScreenOpener deviceScreen(const QString &key)
{
    return screens().value(key);
}

bool hasDeviceScreen(const QString &key)
{
    return bool(screens().value(key));
}
