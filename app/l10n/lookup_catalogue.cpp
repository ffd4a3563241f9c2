/*
 * Finds the catalogue for a locale by its language code alone; script and country show up only in
 * the error text. Both public lookups reduce their input to a LocaleName and share one search. The
 * supported code list is built from the same table, so the two cannot disagree.
 */
#include "app/l10n/lookup_catalogue.h"

#include "app/l10n/catalogue_ar.h"
#include "app/l10n/catalogue_de.h"
#include "app/l10n/catalogue_en.h"
#include "app/l10n/catalogue_es.h"
#include "app/l10n/catalogue_fr.h"
#include "app/l10n/catalogue_id.h"
#include "app/l10n/catalogue_ja.h"
#include "app/l10n/catalogue_ko.h"
#include "app/l10n/catalogue_pt.h"
#include "app/l10n/catalogue_ru.h"
#include "app/l10n/catalogue_th.h"
#include "app/l10n/catalogue_vi.h"
#include "app/l10n/catalogue_zh.h"
#include "app/l10n/locale_name.h"

namespace {

using Factory = std::shared_ptr<const S> (*)(QString localeCode);

// Builds a new catalogue on each call; nothing is cached here, so a caller that wants to reuse one
// keeps the pointer.
template <typename Catalogue>
std::shared_ptr<const S> make(QString localeCode)
{
    return std::make_shared<const Catalogue>(std::move(localeCode));
}

struct Language {
    const char *code;
    Factory create;
};

// Codes must be the preferred ones, because the search runs after deprecated codes are replaced:
// "in" arrives as "id".
constexpr Language kLanguages[] = {
    {"ar", make<CatalogueAr>}, {"de", make<CatalogueDe>}, {"en", make<CatalogueEn>}, {"es", make<CatalogueEs>},
    {"fr", make<CatalogueFr>}, {"id", make<CatalogueId>}, {"ja", make<CatalogueJa>}, {"ko", make<CatalogueKo>},
    {"pt", make<CataloguePt>}, {"ru", make<CatalogueRu>}, {"th", make<CatalogueTh>}, {"vi", make<CatalogueVi>},
    {"zh", make<CatalogueZh>},
};

std::shared_ptr<const S> lookup(const LocaleName &locale)
{
    const QString code = locale.languageCode();
    for (const Language &language : kLanguages) {
        // Codes this short pass through canonicalLocaleName unchanged, so "pt_BR" gets a catalogue
        // made with "pt".
        if (code == QLatin1StringView(language.code))
            return language.create(canonicalLocaleName(code));
    }
    // An empty or unreadable name ends here too, as its language code matches no row.
    throw UnsupportedLocaleError(locale.toString());
}

} // namespace

const QStringList &supportedLanguageCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        for (const Language &language : kLanguages)
            list.append(QString::fromLatin1(language.code));
        return list;
    }();
    return codes;
}

std::shared_ptr<const S> lookupCatalogue(QStringView localeName)
{
    return lookup(LocaleName::parse(localeName));
}

std::shared_ptr<const S> lookupCatalogue(const QLocale &locale)
{
    return lookup(LocaleName::of(locale));
}
