#include "app/home/home_destinations.h"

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

HomeOpener homeDestination(const QString &key)
{
    return registry().value(key);
}

QStringList homeDestinationKeys()
{
    QStringList keys = registry().keys();
    keys.sort();
    return keys;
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
