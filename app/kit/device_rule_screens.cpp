/*
 * Keeps two separate tables, card builders and screen openers, by string key. Registering a key
 * again replaces its entry, and lookups return copies, so a function already handed out is not
 * affected by a later registration.
 */
#include "app/kit/device_rule_screens.h"

#include "app/kit/navigator.h"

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
    // An unknown key gives an empty function, which the caller must test before calling.
    return cards().value(key);
}

void setDeviceScreen(const QString &key, DeviceScreenOpener opener)
{
    screens().insert(key, std::move(opener));
}

DeviceScreenOpener deviceScreen(const QString &key)
{
    DeviceScreenOpener opener = screens().value(key);
    // Returned empty rather than wrapped: a wrapper would always test as callable and hide that
    // nothing is registered.
    if (!opener)
        return {};
    return [opener](SignedInSession &session, const QString &deviceId, QWidget *context) {
        // What it opens belongs to the device: it closes when the device goes.
        Navigator::DeviceScope scope(deviceId);
        opener(session, deviceId, context);
    };
}

QStringList deviceScreenKeys()
{
    QStringList keys;
    for (auto it = screens().cbegin(); it != screens().cend(); ++it)
        if (it.value())
            keys.append(it.key());
    // A hash has no fixed order; sorting makes the result the same on each run.
    keys.sort();
    return keys;
}

bool hasDeviceScreen(const QString &key)
{
    return bool(screens().value(key));
}
