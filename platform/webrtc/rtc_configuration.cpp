/*
 * Converts loosely typed ICE settings into typed servers, dropping what it cannot use instead of
 * failing.
 */
#include "platform/webrtc/rtc_configuration.h"

#include <QVariantMap>

namespace webrtc {

RtcConfiguration RtcConfiguration::fromIceList(const QVariantList &ice)
{
    RtcConfiguration out;
    for (const QVariant &entry : ice) {
        const QVariantMap map = entry.toMap();
        IceServer server;
        // The singular key is read only when "urls" is absent; an empty "urls" does not fall back
        // to it.
        const QVariant urls = map.value(QStringLiteral("urls"), map.value(QStringLiteral("url")));
        if (urls.typeId() == QMetaType::QString)
            server.urls << urls.toString();
        else
            for (const QVariant &u : urls.toList())
                if (u.typeId() == QMetaType::QString)
                    server.urls << u.toString();
        // Blank urls go first, so an entry holding nothing else counts as empty below.
        server.urls.removeAll(QString());
        if (server.urls.isEmpty())
            continue;
        server.username = map.value(QStringLiteral("username")).toString();
        server.credential = map.value(QStringLiteral("credential")).toString();
        out.iceServers << server;
    }
    return out;
}

} // namespace webrtc
