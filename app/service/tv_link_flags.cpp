#include "app/service/tv_link_flags.h"

#include <QJsonObject>
#include <QLatin1StringView>

bool parseTvAvailable(const QJsonValue &value)
{
    return value.toObject().value(QLatin1StringView("available")).toBool(false);
}

std::pair<bool, bool> parseTvLinkState(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    return {o.value(QLatin1StringView("linked")).toBool(false), o.value(QLatin1StringView("lost")).toBool(false)};
}
