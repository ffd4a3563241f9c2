#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// Placeholder values in the order they are filled.
using PlaceholderValues = QList<QPair<QString, QString>>;

// A table lookup with placeholder filling, as screens hand it around.
using ScreenTextLookup = std::function<QString(const QString &key, const PlaceholderValues &values)>;

// Replaces every "{name}" of each entry, in order; unknown ones stay.
QString fillPlaceholders(QString text, const PlaceholderValues &values);

// One per-screen text table: language code -> key -> text, generated from
// app/l10n/tables/<name>.json. A lookup tries the language asked for, then
// the table's fallback languages in order, then yields the key itself; the
// build has checked that every language holds every key of the first
// fallback language with the same placeholders.
class TextTable
{
public:
    // Texts of one language, in the order of `keys`; a null text is none.
    using Language = QPair<QString, QStringList>;

    TextTable(QString name, QStringList fallback, QStringList keys, const QList<Language> &languages);

    // The text in the text tables' language (appLanguageCode) with the
    // placeholders filled.
    QString text(const QString &key, const PlaceholderValues &values = {}) const;
    QString textIn(const QString &languageCode, const QString &key, const PlaceholderValues &values = {}) const;

    const QString &name() const { return m_name; }
    // The languages tried after the one asked for ("en", and for one table "vi").
    const QStringList &fallback() const { return m_fallback; }
    // The keys, in the order of the data file.
    const QStringList &keys() const { return m_keys; }
    // The languages the table holds, in the order of the data file.
    const QStringList &languages() const { return m_languages; }
    bool hasLanguage(const QString &languageCode) const { return m_texts.contains(languageCode); }

private:
    QString m_name;
    QStringList m_fallback;
    QStringList m_keys;
    QStringList m_languages;
    QHash<QString, QHash<QString, QString>> m_texts;
};
