#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

// The typed key-value store the local lock keeps its settings in: the
// application's preferences store (values with the type tags "Bool", "Int"
// and "String"). Reads come from memory; each write returns whether the
// platform store took it.
class LockPreferences {
public:
    virtual ~LockPreferences() = default;

    virtual std::optional<bool> getBool(const QString &key) const = 0;
    virtual std::optional<qint64> getInt(const QString &key) const = 0;
    virtual std::optional<QString> getString(const QString &key) const = 0;

    virtual bool setBool(const QString &key, bool value) = 0;
    virtual bool setInt(const QString &key, qint64 value) = 0;
    virtual bool setString(const QString &key, const QString &value) = 0;
    virtual bool removePreference(const QString &key) = 0;
};

// A write the preferences store refused; passed to the caller of the save.
class PreferencesWriteError : public std::runtime_error {
public:
    explicit PreferencesWriteError(const QString &key)
        : std::runtime_error("preferences store refused the write of " + key.toStdString())
    {
    }
};
