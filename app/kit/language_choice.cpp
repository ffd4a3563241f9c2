/*
 * Decides which interface language applies, gives the languages their names and keeps the parent's
 * choice. The choice held by LanguageSetting comes first, then the first-run rule;
 * resolvedLanguage() reduces the outcome to a supported code, falling back on the system's locales
 * and then English. canonicalLocale() brings differing locale spellings to one form before codes
 * are compared. restoreSavedLanguage() fills LanguageSetting from the preferences, and
 * chooseLanguage() changes it and writes the choice back.
 */
#include "app/kit/language_choice.h"

#include "app/kit/language_setting.h"
#include "app/kit/preferences_store.h"
#include "app/l10n/current_catalogue.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kLocaleKey = QStringLiteral("tlm.locale");

// The pointers refer to string literals, which live as long as the program, so nothing here owns
// or frees them.
struct LanguageNames {
    const char16_t *native;
    const char16_t *english;
};

const QHash<QString, LanguageNames> &languageNames()
{
    static const QHash<QString, LanguageNames> names{
        {QStringLiteral("vi"), {u"Tiếng Việt", u"Vietnamese"}},
        {QStringLiteral("en"), {u"English", u"English"}},
        {QStringLiteral("zh"), {u"中文", u"Chinese"}},
        {QStringLiteral("ja"), {u"日本語", u"Japanese"}},
        {QStringLiteral("ko"), {u"한국어", u"Korean"}},
        {QStringLiteral("th"), {u"ไทย", u"Thai"}},
        {QStringLiteral("id"), {u"Bahasa Indonesia", u"Indonesian"}},
        {QStringLiteral("es"), {u"Español", u"Spanish"}},
        {QStringLiteral("fr"), {u"Français", u"French"}},
        {QStringLiteral("de"), {u"Deutsch", u"German"}},
        {QStringLiteral("pt"), {u"Português", u"Portuguese"}},
        {QStringLiteral("ru"), {u"Русский", u"Russian"}},
        {QStringLiteral("ar"), {u"العربية", u"Arabic"}},
    };
    return names;
}

// Deprecated subtags of the IANA registry and their current values.
QString currentLanguageSubtag(const QString &language)
{
    // Without this step a system that reports Indonesian as "in" would miss the supported code
    // "id". Codes outside the table come back unchanged.
    static const QHash<QString, QString> replaced{
        {QStringLiteral("in"), QStringLiteral("id")}, {QStringLiteral("iw"), QStringLiteral("he")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")},
    };
    return replaced.value(language, language);
}

QString currentRegionSubtag(const QString &region)
{
    static const QHash<QString, QString> replaced{
        {QStringLiteral("BU"), QStringLiteral("MM")}, {QStringLiteral("DD"), QStringLiteral("DE")},
        {QStringLiteral("FX"), QStringLiteral("FR")}, {QStringLiteral("TP"), QStringLiteral("TL")},
        {QStringLiteral("YD"), QStringLiteral("YE")}, {QStringLiteral("ZR"), QStringLiteral("CD")},
    };
    return replaced.value(region, region);
}

bool isSupported(const QString &code)
{
    return supportedLanguages().contains(code);
}

} // namespace

const QStringList &supportedLanguages()
{
    static const QStringList codes{
        QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"),
        QStringLiteral("fr"), QStringLiteral("id"), QStringLiteral("ja"), QStringLiteral("ko"),
        QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("th"), QStringLiteral("vi"),
        QStringLiteral("zh"),
    };
    return codes;
}

CanonicalLocale canonicalLocale(const QString &name)
{
    // "en_US.UTF-8@euro" and "zh-Hant-TW" alike: language, optional script,
    // optional region.
    QString text = name.trimmed();
    // Cuts at whichever of "." and "@" comes first, counting a missing one as the end of the text:
    // "en_US.UTF-8@euro" becomes "en_US".
    text.truncate(std::min(text.indexOf(QLatin1Char('.')) < 0 ? text.size() : text.indexOf(QLatin1Char('.')),
                           text.indexOf(QLatin1Char('@')) < 0 ? text.size() : text.indexOf(QLatin1Char('@'))));
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    CanonicalLocale locale;
    // A blank name gives two empty fields, and an empty language matches no supported code.
    if (parts.isEmpty())
        return locale;
    locale.language = currentLanguageSubtag(parts.first().toLower());
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts[i];
        // A region is two characters starting with a letter or three starting with a digit, so
        // "Hant" in "zh-Hant-TW" is passed over and "TW" is taken; "es-419" gives region "419".
        // The first match ends the search, so later subtags cannot replace it.
        const bool isRegion = (part.size() == 2 && part.at(0).isLetter())
                              || (part.size() == 3 && part.at(0).isDigit());
        if (isRegion) {
            locale.region = currentRegionSubtag(part.toUpper());
            break;
        }
    }
    return locale;
}

QStringList systemPreferredLocales()
{
    return QLocale::system().uiLanguages();
}

std::optional<QString> firstRunLanguage(const QStringList &systemLocales, qint64 utcOffsetSeconds)
{
    // Vietnamese counts at any place in the list, by language or by region: "en-US" followed by
    // "en-VN" gives "vi".
    for (const QString &name : systemLocales) {
        const CanonicalLocale locale = canonicalLocale(name);
        if (locale.language == u"vi" || locale.region == u"VN")
            return QStringLiteral("vi");
    }
    if (!systemLocales.isEmpty()) {
        const QString first = canonicalLocale(systemLocales.first()).language;
        // A supported first language other than English is respected: none is returned, and
        // resolvedLanguage() then finds it in the system's list. With "ja-JP" alone the time zone
        // is not looked at and the result there is "ja".
        if (first != u"en" && isSupported(first))
            return std::nullopt;
    }
    // UTC+7 is Vietnam's offset, but Thailand and western Indonesia share it. Systems set first to
    // "th" or "id" have already returned above, so the offset decides only for an English,
    // unsupported or empty list.
    if (utcOffsetSeconds == 7 * 3600)
        return QStringLiteral("vi");
    return std::nullopt;
}

std::optional<QString> firstRunLanguage()
{
    return firstRunLanguage(systemPreferredLocales(), QDateTime::currentDateTime().offsetFromUtc());
}

std::optional<QString> effectiveLanguage()
{
    // The choice is returned as it is held, without canonical form; callers that compare codes
    // reduce it themselves.
    if (const auto choice = LanguageSetting::instance().choice())
        return choice;
    return firstRunLanguage();
}

QString resolvedLanguage(const std::optional<QString> &effective, const QStringList &systemLocales)
{
    // A choice of "en-GB" is reduced to "en" and accepted. One with an unsupported language, such
    // as "it", is passed over as if there were none.
    if (effective) {
        const QString code = canonicalLocale(*effective).language;
        if (isSupported(code))
            return code;
    }
    for (const QString &name : systemLocales) {
        const QString code = canonicalLocale(name).language;
        if (isSupported(code))
            return code;
    }
    // No supported system language (a bare "C" locale, Italian): English,
    // the language most parents can read, rather than the first code of
    // the list.
    return QStringLiteral("en");
}

QString resolvedLanguage()
{
    return resolvedLanguage(effectiveLanguage(), systemPreferredLocales());
}

QString nativeLanguageName(const QString &code)
{
    const auto it = languageNames().constFind(code);
    return it == languageNames().cend() ? QString() : QString::fromUtf16(it->native);
}

QString englishLanguageName(const QString &code)
{
    const auto it = languageNames().constFind(code);
    return it == languageNames().cend() ? QString() : QString::fromUtf16(it->english);
}

QString currentLanguageName()
{
    const std::optional<QString> effective = effectiveLanguage();
    // With neither a choice nor a first-run result, the name comes from the catalogue's current
    // code. A code without a native name falls back to that same code's name, and the bare code is
    // the last resort, so the text is not left empty while a code is known.
    const QString code = effective ? canonicalLocale(*effective).language : currentLanguageCode();
    QString name = nativeLanguageName(code);
    if (name.isEmpty())
        name = nativeLanguageName(currentLanguageCode());
    return name.isEmpty() ? code : name;
}

QStringList languagePickerOrder()
{
    QStringList codes = supportedLanguages();
    auto sortKey = [](const QString &code) {
        const QString name = nativeLanguageName(code);
        return name.isEmpty() ? code : name;
    };
    // Compares UTF-16 code units, not the rules of a locale, so the order is the same on every
    // system: names in Latin letters come first, and "Русский" and the other scripts follow.
    std::stable_sort(codes.begin(), codes.end(), [&](const QString &a, const QString &b) {
        return QString::compare(sortKey(a), sortKey(b), Qt::CaseSensitive) < 0;
    });
    // Each code is moved to the front in turn, so the last one handled ends up first: "en", then
    // "vi", leaves vi before en.
    for (const QString &front : {QStringLiteral("en"), QStringLiteral("vi")}) {
        codes.removeAll(front);
        codes.prepend(front);
    }
    return codes;
}

void restoreSavedLanguage()
{
    LanguageSetting &setting = LanguageSetting::instance();
    // If the preferences cannot be opened, the setting keeps the choice it has. A saved empty text
    // counts as no choice.
    if (PreferencesStore *store = openPreferences()) {
        const std::optional<QString> saved = store->getString(kLocaleKey);
        setting.setChoice(saved && !saved->isEmpty() ? saved : std::nullopt);
    }
    setting.notify();
}

void chooseLanguage(const QString &code)
{
    LanguageSetting &setting = LanguageSetting::instance();
    const std::optional<QString> choice = code.isEmpty() ? std::nullopt : std::optional<QString>(code);
    // The choice is applied and announced before the preferences are opened, so the language
    // changes for this run even when it cannot be saved.
    setting.setChoice(choice);
    setting.notify();
    PreferencesStore *store = openPreferences();
    if (!store)
        return;
    // Following the system is kept as a missing entry, not as a value. A real choice is saved as
    // its language alone, so "en-US" is stored as "en".
    if (!choice)
        store->removePreference(kLocaleKey);
    else
        store->setString(kLocaleKey, canonicalLocale(*choice).language);
}
