#include "app/home/home_destinations.h"

#include <QHash>

namespace {

QHash<QString, HomeOpener> &registry()
{
    static QHash<QString, HomeOpener> openers;
    return openers;
}

} // namespace

void setHomeDestination(const QString &key, HomeOpener opener)
{
    if (opener)
        registry().insert(key, std::move(opener));
    else
        registry().remove(key);
}

HomeOpener homeDestination(const QString &key)
{
    return registry().value(key);
}

bool hasHomeDestination(const QString &key)
{
    return registry().contains(key);
}
