/*
 * Keeps typed settings in a hash in memory and mirrors each change to an INI file.
 * openPreferences() secures the folder and file, loads the entries through decode(), and keeps the
 * store in a static slot for later calls. The getters read the hash only. The setters meet in
 * write(), which changes the hash, secures the file again and stores the text from encode().
 * Without a usable place the same object works from memory and its writes answer false.
 */
#include "app/kit/preferences_store.h"

#include "platform/files/private_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

// Shared by openPreferences() and forgetOpenedPreferences(); an empty pointer means not opened
// yet.
std::unique_ptr<PreferencesStore> &openedStore()
{
    static std::unique_ptr<PreferencesStore> store;
    return store;
}

// The tag lets decode() restore the type, which the INI text alone would lose. A value that is
// neither bool nor qint64 is written as a string.
QString encode(const PreferenceValue &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Bool:true") : QStringLiteral("Bool:false");
    if (value.typeId() == QMetaType::LongLong)
        return QStringLiteral("Int:") + QString::number(value.toLongLong());
    return QStringLiteral("String:") + value.toString();
}

// Reads a tagged value; false for anything without a valid tag and body.
bool decode(const QVariant &stored, PreferenceValue *value)
{
    // QSettings reads an unquoted INI value with commas as a string list; such an entry is left
    // out.
    if (stored.typeId() != QMetaType::QString)
        return false;
    const QString text = stored.toString();
    // The first colon ends the tag, so later ones belong to the value: "String:a:b" gives the tag
    // "String" and the body "a:b".
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const QStringView tag = QStringView(text).left(colon);
    const QString body = text.mid(colon + 1);
    if (tag == u"Bool") {
        if (body != u"true" && body != u"false")
            return false;
        *value = QVariant(body == u"true");
        return true;
    }
    if (tag == u"Int") {
        bool ok = false;
        // Text that is no number, or one beyond 64 bits, leaves ok false and the entry is dropped.
        const qint64 n = body.toLongLong(&ok);
        if (ok)
            *value = QVariant(n);
        return ok;
    }
    if (tag == u"String") {
        *value = QVariant(body);
        return true;
    }
    return false;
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
    // A file that doesn't exist passes this test and loads as an empty set with ok true, as on a
    // first start.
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
        // A key this short would have no name left once the prefix is cut; "desktop.theme" becomes
        // "theme".
        if (key.size() <= prefixLength)
            continue;
        PreferenceValue value;
        if (decode(settings.value(key), &value))
            values.insert(key.mid(prefixLength), value);
    }
    *ok = true;
    return values;
}

// The caller must allow for nullptr. The pointer belongs to the slot and lasts until
// forgetOpenedPreferences().
PreferencesStore *openPreferences()
{
    std::unique_ptr<PreferencesStore> &slot = openedStore();
    if (slot)
        return slot.get();
    const QString path = preferencesFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    // Made private before anything is read, so a planted link is never
    // followed and an existing installation's file is narrowed in place.
    PrivatePlace place = ensurePrivateFolder(folder);
    if (place == PrivatePlace::Ready)
        place = ensurePrivateFile(path);
    // Only a refusal leads to the memory-only store. Another result that isn't Ready goes on to
    // the load, which decides by whether the file can be read.
    if (place == PrivatePlace::Refused) {
        noteSettingsCannotBeSaved();
        // The slot keeps this store, so later calls return it without the notice being raised
        // again. The constructor is private and open to this friend function, which is why
        // std::make_unique can't be used.
        slot.reset(new PreferencesStore(path, {}, false));
        return slot.get();
    }
    bool ok = false;
    QHash<QString, PreferenceValue> values = loadAllPreferences(path, &ok);
    if (!ok)
        return nullptr;
    slot.reset(new PreferencesStore(path, std::move(values), true));
    return slot.get();
}

// Destroys the store, so a pointer got earlier from openPreferences() must not be used afterwards.
void forgetOpenedPreferences()
{
    openedStore().reset();
}

QString accountPreferenceKey(const QString &name, const QString &account)
{
    return QStringLiteral("tlm.") + name + QLatin1Char('.') + account;
}

PreferencesStore::PreferencesStore(QString path, QHash<QString, PreferenceValue> values, bool canSave)
    : m_path(std::move(path))
    , m_values(std::move(values))
    , m_canSave(canSave)
{
}

// The folder and the file private again before each write (the folder may
// have been removed meanwhile); QSettings keeps an existing file's mode
// when it replaces the file.
bool PreferencesStore::makePrivate() const
{
    return ensurePrivateFolder(QFileInfo(m_path).absolutePath()) == PrivatePlace::Ready
           && ensurePrivateFile(m_path) == PrivatePlace::Ready;
}

// The three getters test the exact type because QVariant would convert: a stored Int 1 would
// otherwise answer true here. A wrong type looks like an absent key, so the caller's default
// applies.
std::optional<bool> PreferencesStore::getBool(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend() || it->typeId() != QMetaType::Bool)
        return std::nullopt;
    return it->toBool();
}

std::optional<qint64> PreferencesStore::getInt(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend() || it->typeId() != QMetaType::LongLong)
        return std::nullopt;
    return it->toLongLong();
}

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

bool PreferencesStore::setBool(const QString &key, bool value)
{
    return write(key, QVariant(value));
}

bool PreferencesStore::setInt(const QString &key, qint64 value)
{
    return write(key, QVariant(value));
}

bool PreferencesStore::setString(const QString &key, const QString &value)
{
    return write(key, QVariant(value));
}

bool PreferencesStore::write(const QString &key, const PreferenceValue &value)
{
    // Memory changes before saving is tried, so this run uses the new value even when false is
    // returned.
    m_values.insert(key, value);
    if (!m_canSave || !makePrivate())
        return false;
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(kPlatformPrefix + key, encode(value));
    // Writes to disk now, so that the status read next covers this change and not only the
    // opening.
    settings.sync();
    // A damaged file reads as FormatError but is rewritten whole by sync().
    return settings.status() != QSettings::AccessError;
}

bool PreferencesStore::removePreference(const QString &key)
{
    m_values.remove(key);
    if (!m_canSave)
        return false;
    // Without a file there is no stored entry, so the removal already holds.
    if (!QFileInfo::exists(m_path))
        return true;
    if (!makePrivate())
        return false;
    QSettings settings(m_path, QSettings::IniFormat);
    settings.remove(kPlatformPrefix + key);
    settings.sync();
    return settings.status() != QSettings::AccessError;
}
