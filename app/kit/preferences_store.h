#pragma once

#include <QHash>
#include <QString>

#include <QVariant>

#include <optional>

// A stored setting: a truth value (bool), a whole number (qint64) or a
// text (QString).
using PreferenceValue = QVariant;

// The application's local settings. Opened once per process; every stored
// value is loaded into memory at that moment, reads are answered from
// memory, and each write updates memory first and then the settings file.
//
// The file is an INI file (QSettings) in the user's configuration folder.
// Each key is stored under the 8-character prefix kPlatformPrefix, and each
// value carries its type tag: "Bool:true", "Int:42", "String:text".
//
// The file holds the PIN's salt and hash, so it and its folder are private
// (0600 / 0700). When the folder or the file is a link or belongs to
// another user, the store opens empty and keeps its values in memory only:
// every write answers false and the parent is told once.
class PreferencesStore
{
public:
    static constexpr QLatin1StringView kPlatformPrefix{"desktop."};

    // Absent key, or a value of another type under it: none.
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;

    // Each returns whether the settings file took the write; the value in
    // memory is set either way.
    bool setBool(const QString &key, bool value);
    bool setInt(const QString &key, qint64 value);
    bool setString(const QString &key, const QString &value);
    bool removePreference(const QString &key);

    QString filePath() const { return m_path; }
    // False when the file's place was refused: values live in memory only.
    bool canSave() const { return m_canSave; }

private:
    friend PreferencesStore *openPreferences();
    PreferencesStore(QString path, QHash<QString, PreferenceValue> values, bool canSave);
    bool write(const QString &key, const PreferenceValue &value);
    bool makePrivate() const;

    QString m_path;
    QHash<QString, PreferenceValue> m_values;
    bool m_canSave = true;
};

// The process's store; the first successful call loads the file, later
// calls return the same object. A failed opening (unreadable file) yields
// nullptr and is not remembered, so the next call tries again.
PreferencesStore *openPreferences();

// Every stored entry with the platform prefix removed from its key.
// Entries whose value has no valid type tag are left out. Fails (ok false)
// when the file exists but cannot be read.
QHash<QString, PreferenceValue> loadAllPreferences(const QString &path, bool *ok);

// Where the store keeps its file.
QString preferencesFilePath();

// "tlm." + name + "." + account.
QString accountPreferenceKey(const QString &name, const QString &account);

// Forgets the opened store, as a new process would; the next
// openPreferences() reads the file again. For tests that restart the app.
void forgetOpenedPreferences();
