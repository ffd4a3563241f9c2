#include "app/kit/screen_texts.h"

#include "app/l10n/current_catalogue.h"

namespace {

// The text of the language's table, else of "en", else the key.
QString lookupWithKeyFallback(const TextTable &table, const QString &languageCode, const QString &key)
{
    const auto lang = table.constFind(languageCode);
    if (lang != table.cend()) {
        const auto text = lang->constFind(key);
        if (text != lang->cend())
            return *text;
    }
    const auto en = table.constFind(QStringLiteral("en"));
    if (en != table.cend()) {
        const auto text = en->constFind(key);
        if (text != en->cend())
            return *text;
    }
    return key;
}

} // namespace

QString fillPlaceholders(QString text, const PlaceholderValues &values)
{
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return text;
}

QString deviceReplaceTextIn(const QString &languageCode, const QString &key)
{
    return lookupWithKeyFallback(deviceReplaceTable(), languageCode, key);
}

QString deviceReplaceText(const QString &key)
{
    return deviceReplaceTextIn(appLanguageCode(), key);
}

QString memberScopeTextIn(const QString &languageCode, const QString &key)
{
    const TextTable &table = memberScopeTable();
    auto lang = table.constFind(languageCode);
    if (lang == table.cend())
        lang = table.constFind(QStringLiteral("en"));
    return lang->value(key, key);
}

QString memberScopeText(const QString &key)
{
    return memberScopeTextIn(appLanguageCode(), key);
}

QString groupTextIn(const QString &languageCode, const QString &key, const PlaceholderValues &values)
{
    return fillPlaceholders(lookupWithKeyFallback(groupTable(), languageCode, key), values);
}

QString groupText(const QString &key, const PlaceholderValues &values)
{
    return groupTextIn(appLanguageCode(), key, values);
}

QString lookupSharedTextIn(const QString &languageCode, const QString &key, const PlaceholderValues &values)
{
    // The desktop and mobile child programs' tables ("c.", "m." keys) sit in
    // the same chain but hold nothing this application asks for.
    const TextTable &table = sharedTextTable();
    for (const QString &lang : {languageCode, QStringLiteral("en"), QStringLiteral("vi")}) {
        const auto texts = table.constFind(lang);
        if (texts == table.cend())
            continue;
        const auto text = texts->constFind(key);
        if (text != texts->cend())
            return fillPlaceholders(*text, values);
    }
    return fillPlaceholders(key, values);
}

QString lookupSharedText(const QString &key, const PlaceholderValues &values)
{
    return lookupSharedTextIn(appLanguageCode(), key, values);
}

bool sharedTextsHaveLanguage(const QString &languageCode)
{
    return sharedTextTable().contains(languageCode);
}
