/*
 * Checks locales by their language code against the supported list and loads through
 * lookupCatalogue.
 */
#include "app/l10n/catalogue_loader.h"

#include "app/l10n/locale_name.h"
#include "app/l10n/lookup_catalogue.h"
#include "app/l10n/s.h"

const CatalogueLoader S::delegate{};

bool CatalogueLoader::supportsLocale(const QLocale &locale) const
{
    return supportedLanguageCodes().contains(LocaleName::of(locale).languageCode());
}

bool CatalogueLoader::supportsLocale(QStringView localeName) const
{
    return supportedLanguageCodes().contains(LocaleName::parse(localeName).languageCode());
}

QFuture<std::shared_ptr<const S>> CatalogueLoader::loadCatalogue(const QLocale &locale) const
{
    // The lookup runs before the future is made, so an unsupported locale throws
    // UnsupportedLocaleError out of this call; the future never carries it.
    return QtFuture::makeReadyFuture(lookupCatalogue(locale));
}

bool CatalogueLoader::needsReload(const CatalogueLoader &) const
{
    return false;
}
