#include "app/shell/preferences_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

std::unique_ptr<PreferencesStore> &openedStore()
{
    static std::unique_ptr<PreferencesStore> store;
    return store;
}

QString encode(const PreferenceValue &value)
{
    if (const bool *b = std::get_if<bool>(&value))
        return *b ? QStringLiteral("Bool:true") : QStringLiteral("Bool:false");
    if (const qint64 *i = std::get_if<qint64>(&value))
        return QStringLiteral("Int:") + QString::number(*i);
    return QStringLiteral("String:") + std::get<QString>(value);
}

std::optional<PreferenceValue> decode(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = stored.toString();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QStringView tag = QStringView(text).left(colon);
    const QString body = text.mid(colon + 1);
    if (tag == u"Bool") {
        if (body == u"true")
            return PreferenceValue(true);
        if (body == u"false")
            return PreferenceValue(false);
        return std::nullopt;
    }
    if (tag == u"Int") {
        bool ok = false;
        const qint64 n = body.toLongLong(&ok);
        return ok ? std::optional<PreferenceValue>(n) : std::nullopt;
    }
    if (tag == u"String")
        return PreferenceValue(body);
    return std::nullopt;
}

} // namespace

QString preferencesFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
           + QStringLiteral("/preferences.ini");
}

QHash<QString, PreferenceValue> loadAllPreferences(const QString &path, bool *ok)
{
    QHash<QString, PreferenceValue> values;
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isReadable())) {
        *ok = false;
        return values;
    }
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError) {
        *ok = false;
        return values;
    }
    const qsizetype prefixLength = PreferencesStore::kPlatformPrefix.size();
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys) {
        if (key.size() <= prefixLength)
            continue;
        if (const auto value = decode(settings.value(key)))
            values.insert(key.mid(prefixLength), *value);
    }
    *ok = true;
    return values;
}

PreferencesStore *openPreferences()
{
    std::unique_ptr<PreferencesStore> &slot = openedStore();
    if (slot)
        return slot.get();
    const QString path = preferencesFilePath();
    bool ok = false;
    QHash<QString, PreferenceValue> values = loadAllPreferences(path, &ok);
    if (!ok)
        return nullptr;
    slot.reset(new PreferencesStore(path, std::move(values)));
    return slot.get();
}

void forgetOpenedPreferences()
{
    openedStore().reset();
}

QString accountPreferenceKey(const QString &name, const QString &account)
{
    return QStringLiteral("tlm.") + name + QLatin1Char('.') + account;
}

PreferencesStore::PreferencesStore(QString path, QHash<QString, PreferenceValue> values)
    : m_path(std::move(path))
    , m_values(std::move(values))
{
}

std::optional<bool> PreferencesStore::getBool(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend() || !std::holds_alternative<bool>(*it))
        return std::nullopt;
    return std::get<bool>(*it);
}

std::optional<qint64> PreferencesStore::getInt(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend() || !std::holds_alternative<qint64>(*it))
        return std::nullopt;
    return std::get<qint64>(*it);
}

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend() || !std::holds_alternative<QString>(*it))
        return std::nullopt;
    return std::get<QString>(*it);
}

bool PreferencesStore::setBool(const QString &key, bool value)
{
    return write(key, value);
}

bool PreferencesStore::setInt(const QString &key, qint64 value)
{
    return write(key, value);
}

bool PreferencesStore::setString(const QString &key, const QString &value)
{
    return write(key, value);
}

bool PreferencesStore::write(const QString &key, const PreferenceValue &value)
{
    m_values.insert(key, value);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(kPlatformPrefix + key, encode(value));
    settings.sync();
    // A damaged file reads as FormatError but is rewritten whole by sync().
    return settings.status() != QSettings::AccessError;
}

bool PreferencesStore::removePreference(const QString &key)
{
    m_values.remove(key);
    if (!QFileInfo::exists(m_path))
        return true;
    QSettings settings(m_path, QSettings::IniFormat);
    settings.remove(kPlatformPrefix + key);
    settings.sync();
    return settings.status() != QSettings::AccessError;
}
