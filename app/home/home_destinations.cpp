#include "app/home/home_destinations.h"

#include "app/home/main_menu.h"
#include "app/kit/navigator.h"
#include "app/service/child_device.h"

#include <QHash>

namespace {

QHash<QString, HomeOpener> &registry()
{
    static QHash<QString, HomeOpener> openers;
    return openers;
}

AvailableUpdateSource &updateSource()
{
    static AvailableUpdateSource source;
    return source;
}

QHash<QString, HomeStartHook> &startHooks()
{
    static QHash<QString, HomeStartHook> hooks;
    return hooks;
}

} // namespace

void setHomeDestination(const QString &key, HomeOpener opener)
{
    if (opener)
        registry().insert(key, std::move(opener));
    else
        registry().remove(key);
}

QStringList homeDestinationKeys()
{
    QStringList keys = registry().keys();
    keys.sort();
    return keys;
}

HomeOpener homeDestination(const QString &key)
{
    HomeOpener opener = registry().value(key);
    if (!opener)
        return {};
    // What it opens for a device belongs to that device: it closes when the
    // device goes. The family's screens (groups, members, security) stay.
    const bool ofDevice = menuKeyNeedsDevice(key) || key == u"remoteView" || key == u"camera";
    return [opener, ofDevice](const HomeContext &home) {
        Navigator::DeviceScope scope(ofDevice && home.device ? home.device->id : QString());
        opener(home);
    };
}

bool hasHomeDestination(const QString &key)
{
    return registry().contains(key);
}

void setAvailableUpdateSource(AvailableUpdateSource source)
{
    updateSource() = std::move(source);
}

std::optional<QString> availableUpdateVersion()
{
    return updateSource() ? updateSource()() : std::nullopt;
}

void setHomeStartHook(const QString &key, HomeStartHook hook)
{
    if (hook)
        startHooks().insert(key, std::move(hook));
    else
        startHooks().remove(key);
}

void runHomeStartHooks(QWidget *home)
{
    // A copy: a hook may register or remove hooks.
    const QHash<QString, HomeStartHook> hooks = startHooks();
    for (const HomeStartHook &hook : hooks)
        hook(home);
}
