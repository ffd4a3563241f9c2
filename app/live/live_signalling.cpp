#include "app/live/live_signalling.h"

#include "app/service/config.h"

#include <QVariantMap>

webrtc::RtcConfiguration peerConfiguration(const std::optional<QVariantList> &ice)
{
    if (ice)
        return webrtc::RtcConfiguration::fromIceList(*ice);
    const QVariantMap stun{{QStringLiteral("urls"), config::stunServerUrl()}};
    return webrtc::RtcConfiguration::fromIceList({stun});
}

webrtc::DataChannelInit liveDataChannelOptions(int maxRetransmits)
{
    webrtc::DataChannelInit init;
    init.ordered = true;
    init.maxPacketLifeTime = -1;
    init.maxRetransmits = maxRetransmits > 0 ? maxRetransmits : -1;
    init.protocol = QStringLiteral("sctp");
    init.negotiated = false;
    init.id = 0;
    return init;
}

QString remoteControlOutcomeForCode(std::optional<int> code)
{
    if (code == 409)
        return QStringLiteral("offline");
    if (code == 403)
        return QStringLiteral("forbidden");
    return QStringLiteral("failed");
}
