#pragma once

#include <QString>
#include <QUrl>

// "/v1/devices/<id>" + suffix, the id percent-encoded so that an id can
// never reach another path.
inline QString devicePath(const QString &deviceId, const QString &suffix = {})
{
    return QStringLiteral("/v1/devices/") + QString::fromLatin1(QUrl::toPercentEncoding(deviceId)) + suffix;
}
