#pragma once

#include "app/account/lock_preferences.h"

// The lock's settings in the application's preferences store. When the
// store cannot be opened, nothing reads back and every write is refused.
class StoreLockPreferences : public LockPreferences {
public:
    std::optional<bool> getBool(const QString &key) const override;
    std::optional<qint64> getInt(const QString &key) const override;
    std::optional<QString> getString(const QString &key) const override;

    bool setBool(const QString &key, bool value) override;
    bool setInt(const QString &key, qint64 value) override;
    bool setString(const QString &key, const QString &value) override;
    bool removePreference(const QString &key) override;
};
