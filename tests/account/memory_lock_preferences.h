#pragma once

#include "app/account/lock_preferences.h"

#include <QHash>
#include <QString>

#include <variant>

// The preferences store as a map that outlives the controllers using it, as
// the settings file outlives a run of the program. Values keep their type
// tag ("Bool", "Int", "String"); refuseWrites makes every write fail.
class MemoryLockPreferences : public LockPreferences {
public:
    using Value = std::variant<bool, qint64, QString>;

    std::optional<bool> getBool(const QString &key) const override { return get<bool>(key); }
    std::optional<qint64> getInt(const QString &key) const override { return get<qint64>(key); }
    std::optional<QString> getString(const QString &key) const override { return get<QString>(key); }

    bool setBool(const QString &key, bool value) override { return put(key, value); }
    bool setInt(const QString &key, qint64 value) override { return put(key, value); }
    bool setString(const QString &key, const QString &value) override { return put(key, value); }
    bool removePreference(const QString &key) override
    {
        values.remove(key);
        return !refuseWrites;
    }

    // "Bool:true", "Int:3", "String:x": the entry as the platform store keeps it.
    QString tagged(const QString &key) const
    {
        const auto it = values.constFind(key);
        if (it == values.cend())
            return QString();
        if (const bool *b = std::get_if<bool>(&*it))
            return *b ? QStringLiteral("Bool:true") : QStringLiteral("Bool:false");
        if (const qint64 *i = std::get_if<qint64>(&*it))
            return QStringLiteral("Int:") + QString::number(*i);
        return QStringLiteral("String:") + std::get<QString>(*it);
    }

    QHash<QString, Value> values;
    bool refuseWrites = false;

private:
    template<typename T>
    std::optional<T> get(const QString &key) const
    {
        const auto it = values.constFind(key);
        if (it == values.cend() || !std::holds_alternative<T>(*it))
            return std::nullopt;
        return std::get<T>(*it);
    }
    bool put(const QString &key, Value value)
    {
        values.insert(key, std::move(value));
        return !refuseWrites;
    }
};
