#include "app/l10n/text_table.h"

#include "app/l10n/current_catalogue.h"

QString fillPlaceholders(QString text, const PlaceholderValues &values)
{
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return text;
}

TextTable::TextTable(QString name, QStringList fallback, QStringList keys, const QList<Language> &languages)
    : m_name(std::move(name)), m_fallback(std::move(fallback)), m_keys(std::move(keys))
{
    for (const auto &[code, texts] : languages) {
        m_languages.append(code);
        QHash<QString, QString> &byKey = m_texts[code];
        byKey.reserve(m_keys.size());
        for (qsizetype i = 0; i < m_keys.size() && i < texts.size(); ++i) {
            if (!texts.at(i).isNull())
                byKey.insert(m_keys.at(i), texts.at(i));
        }
    }
}

QString TextTable::text(const QString &key, const PlaceholderValues &values) const
{
    return textIn(appLanguageCode(), key, values);
}

QString TextTable::textIn(const QString &languageCode, const QString &key, const PlaceholderValues &values) const
{
    const auto tryLanguage = [&](const QString &code) -> const QString * {
        const auto texts = m_texts.constFind(code);
        if (texts == m_texts.cend())
            return nullptr;
        const auto text = texts->constFind(key);
        return text == texts->cend() ? nullptr : &*text;
    };
    const QString *found = tryLanguage(languageCode);
    for (qsizetype i = 0; !found && i < m_fallback.size(); ++i)
        found = tryLanguage(m_fallback.at(i));
    return fillPlaceholders(found ? *found : key, values);
}
