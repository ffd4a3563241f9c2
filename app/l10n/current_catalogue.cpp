/*
 * Keeps the current catalogue and the text tables' language in one shared state without a lock.
 * publishCatalogue replaces both and installs the service texts again. Before the first
 * publication the two differ: the catalogue read is Vietnamese, while the tables' language falls
 * back to English.
 */
#include "app/l10n/current_catalogue.h"

#include "app/l10n/lookup_catalogue.h"
#include "app/l10n/user_text.h"
#include "app/service/service_texts.h"

#include <QLocale>

namespace {

struct CatalogueState {
    std::shared_ptr<const S> current;       // created on first read
    std::optional<QString> lastLocaleCode;  // none before the first sync
    std::optional<QString> appLanguage;     // none before the first sync
    QStringList screenTableLanguages = supportedLanguageCodes();
};

CatalogueState &state()
{
    // Created on the first call, so code that runs during static initialisation can already use
    // it.
    static CatalogueState instance;
    return instance;
}

// The service layer reads its texts through these from the start.
[[maybe_unused]] const bool serviceTextsInstalled = (installServiceTexts(), true);

} // namespace

const S &currentCatalogue()
{
    CatalogueState &s = state();
    if (!s.current)
        s.current = lookupCatalogue(u"vi");
    return *s.current;
}

QString currentLanguageCode()
{
    return currentCatalogue().localeCode();
}

std::optional<QString> lastLocaleCode()
{
    return state().lastLocaleCode;
}

QString appLanguageCode()
{
    return state().appLanguage.value_or(QStringLiteral("en"));
}

std::optional<QString> screenTableLanguage()
{
    return state().appLanguage;
}

void pickAppLanguageCode(QStringView localeCode)
{
    CatalogueState &s = state();
    qsizetype end = 0;
    while (end < localeCode.size() && localeCode.at(end) != u'_' && localeCode.at(end) != u'-')
        ++end;
    // "PT-br" gives "pt"; a code without a separator is taken whole. The list is searched after
    // lower-casing, so its entries have to be lower case to match.
    const QString language = localeCode.left(end).toString().toLower();
    s.appLanguage = s.screenTableLanguages.contains(language) ? language : QStringLiteral("en");
}

void setScreenTableLanguages(QStringList languages)
{
    state().screenTableLanguages = std::move(languages);
}

bool publishCatalogue(std::shared_ptr<const S> catalogue)
{
    Q_ASSERT(catalogue);
    CatalogueState &s = state();
    // Copied out here because the catalogue pointer is moved from further down, and the code is
    // still needed after that.
    const QString code = catalogue->localeCode();
    // Has to be worked out before lastLocaleCode is overwritten, or no change would ever be seen.
    const bool changed = s.lastLocaleCode.has_value() && *s.lastLocaleCode != code;
    s.lastLocaleCode = code;
    s.current = std::move(catalogue);
    pickAppLanguageCode(code);
    // Dates, weekdays, times and numbers follow the app's language, not the
    // system's: every default-constructed QLocale reads this one.
    if (QLocale().name().section(QLatin1Char('_'), 0, 0) != code)
        QLocale::setDefault(QLocale(code));
    installServiceTexts();
    return changed;
}

void installServiceTexts()
{
    // The first function looks up the language code at each call, so it follows later publications
    // by itself.
    setServiceTexts({
        [] { return currentLanguageCode(); },
        [](const ServiceFailure &failure) { return userText(failure); },
    });
}
