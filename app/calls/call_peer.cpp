/*
 * Translates between the maps a call signal carries and the WebRTC types, and chooses the ICE
 * servers. The two candidate functions are each other's inverse, and addRemoteCandidate hands a
 * decoded candidate to the connection without making the caller wait.
 */
#include "app/calls/call_peer.h"

#include "app/service/config.h"
#include "app/service/detached_task.h"
#include "platform/webrtc/peer_connection.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcPeer, "tlm.calls.peer")

QCoro::Task<> addCandidateTo(webrtc::PeerConnection *pc, webrtc::IceCandidate c)
{
    // Nobody awaits this detached task, so a refusal has to end here, as a log line.
    try {
        co_await pc->addIceCandidate(c);
    } catch (const std::exception &e) {
        qCInfo(lcPeer) << "candidate:" << e.what();
    }
}
} // namespace

void addRemoteCandidate(webrtc::PeerConnection *pc, const webrtc::IceCandidate &candidate)
{
    startDetached(addCandidateTo(pc, candidate));
}

webrtc::RtcConfiguration callRtcConfiguration(const std::optional<QVariantList> &ice)
{
    if (ice)
        return webrtc::RtcConfiguration::fromIceList(*ice);
    const QString stun = config::stunServerUrl();
    webrtc::RtcConfiguration configuration;
    configuration.iceServers.append({{stun}, {}, {}});
    return configuration;
}

QVariantMap iceCandidatePayload(const webrtc::IceCandidate &c)
{
    // All three keys are present; an unset mid or index goes out as a null value.
    return {{QStringLiteral("candidate"), c.candidate},
            {QStringLiteral("sdpMid"), c.sdpMid ? QVariant(*c.sdpMid) : QVariant()},
            {QStringLiteral("sdpMLineIndex"), c.sdpMLineIndex ? QVariant(*c.sdpMLineIndex) : QVariant()}};
}

std::optional<webrtc::IceCandidate> iceCandidateFromPayload(const QVariant &payload)
{
    // A signal without candidate data gives an invalid QVariant, which also ends here.
    if (payload.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap m = payload.toMap();
    webrtc::IceCandidate c;
    c.candidate = m.value(QStringLiteral("candidate")).toString();
    const QVariant mid = m.value(QStringLiteral("sdpMid"));
    if (mid.typeId() == QMetaType::QString)
        c.sdpMid = mid.toString();
    const QVariant line = m.value(QStringLiteral("sdpMLineIndex"));
    bool ok = false;
    const int index = line.toInt(&ok);
    // toInt would also turn "1" or true into a number, so both types are ruled out. 0 is kept, as
    // the first media line has that index.
    if (!line.isNull() && ok && line.typeId() != QMetaType::QString && line.typeId() != QMetaType::Bool)
        c.sdpMLineIndex = index;
    return c;
}
