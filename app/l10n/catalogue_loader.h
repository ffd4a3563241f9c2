#pragma once

#include <QFuture>
#include <QLocale>
#include <memory>

class S;

// The catalogue's loader (`S::delegate`): which locales it serves and how a
// catalogue is loaded. Stateless.
class CatalogueLoader {
public:
    // Whether the locale's language code is one of the 13.
    bool supportsLocale(const QLocale &locale) const;
    bool supportsLocale(QStringView localeName) const;
    // lookupCatalogue, already completed, so the caller has it at once.
    QFuture<std::shared_ptr<const S>> loadCatalogue(const QLocale &locale) const;
    // A catalogue never needs loading again for the same locale.
    bool needsReload(const CatalogueLoader &previous) const;
};
