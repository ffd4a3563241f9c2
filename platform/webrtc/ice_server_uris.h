#pragma once

#include "platform/webrtc/rtc_configuration.h"

#include <QStringList>

namespace webrtc {

// The ICE servers in the URI form webrtcbin takes: "stun://host:port" (only
// the first STUN server is used) and "turn(s)://user:pass@host:port?..." with
// the credentials percent-encoded. URLs of other schemes are skipped.
struct IceServerUris {
    QString stun;
    QStringList turn;

    static IceServerUris from(const QList<IceServer> &servers);
};

} // namespace webrtc
