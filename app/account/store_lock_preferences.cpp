#include "app/account/store_lock_preferences.h"

#include "app/kit/preferences_store.h"

std::optional<bool> StoreLockPreferences::getBool(const QString &key) const
{
    PreferencesStore *store = openPreferences();
    return store ? store->getBool(key) : std::nullopt;
}

std::optional<qint64> StoreLockPreferences::getInt(const QString &key) const
{
    PreferencesStore *store = openPreferences();
    return store ? store->getInt(key) : std::nullopt;
}

std::optional<QString> StoreLockPreferences::getString(const QString &key) const
{
    PreferencesStore *store = openPreferences();
    return store ? store->getString(key) : std::nullopt;
}

bool StoreLockPreferences::setBool(const QString &key, bool value)
{
    PreferencesStore *store = openPreferences();
    return store && store->setBool(key, value);
}

bool StoreLockPreferences::setInt(const QString &key, qint64 value)
{
    PreferencesStore *store = openPreferences();
    return store && store->setInt(key, value);
}

bool StoreLockPreferences::setString(const QString &key, const QString &value)
{
    PreferencesStore *store = openPreferences();
    return store && store->setString(key, value);
}

bool StoreLockPreferences::removePreference(const QString &key)
{
    PreferencesStore *store = openPreferences();
    return store && store->removePreference(key);
}
