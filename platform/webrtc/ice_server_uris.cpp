/*
 * Rewrites each server URL by splitting it at the first colon and putting it together again with
 * "//" and, for TURN, the credentials.
 */
#include "platform/webrtc/ice_server_uris.h"

#include <QUrl>

namespace webrtc {

IceServerUris IceServerUris::from(const QList<IceServer> &servers)
{
    IceServerUris out;
    for (const IceServer &server : servers) {
        for (const QString &url : server.urls) {
            const qsizetype colon = url.indexOf(QLatin1Char(':'));
            // Skips URLs with no colon or nothing before it.
            if (colon <= 0)
                continue;
            const QString scheme = url.left(colon).toLower();
            QString rest = url.mid(colon + 1);
            while (rest.startsWith(QLatin1Char('/')))
                rest.remove(0, 1);
            if (rest.isEmpty())
                continue;
            if (scheme == QLatin1String("stun") || scheme == QLatin1String("stuns")) {
                if (out.stun.isEmpty())
                    out.stun = QStringLiteral("stun://") + rest;
            } else if (scheme == QLatin1String("turn") || scheme == QLatin1String("turns")) {
                const QString user = QString::fromLatin1(QUrl::toPercentEncoding(server.username));
                const QString pass = QString::fromLatin1(QUrl::toPercentEncoding(server.credential));
                out.turn << scheme + QStringLiteral("://") + user + QLatin1Char(':') + pass + QLatin1Char('@') + rest;
            }
        }
    }
    return out;
}

} // namespace webrtc
