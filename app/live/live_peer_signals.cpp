#include "app/live/live_peer_signals.h"

#include "app/live/relay_frame_assembler.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "platform/webrtc/ice_candidate.h"
#include "platform/webrtc/peer_connection.h"

#include <QCoreApplication>
#include <QTimer>

QVariantMap iceSignalPayload(const webrtc::IceCandidate &candidate)
{
    const QVariant mid = candidate.sdpMid ? QVariant(*candidate.sdpMid) : QVariant::fromValue(nullptr);
    const QVariant index = candidate.sdpMLineIndex ? QVariant(*candidate.sdpMLineIndex) : QVariant::fromValue(nullptr);
    return {{QStringLiteral("ice"), QVariantMap{{QStringLiteral("candidate"), candidate.candidate},
                                                {QStringLiteral("sdpMid"), mid},
                                                {QStringLiteral("sdpMLineIndex"), index}}}};
}

std::optional<webrtc::IceCandidate> iceCandidateOfSignal(const QVariantMap &data)
{
    if (data.value(QStringLiteral("ice")).typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap ice = data.value(QStringLiteral("ice")).toMap();
    webrtc::IceCandidate candidate;
    candidate.candidate = ice.value(QStringLiteral("candidate")).toString();
    if (ice.value(QStringLiteral("sdpMid")).typeId() == QMetaType::QString)
        candidate.sdpMid = ice.value(QStringLiteral("sdpMid")).toString();
    if (const auto index = exactInteger(ice.value(QStringLiteral("sdpMLineIndex"))))
        candidate.sdpMLineIndex = int(*index);
    return candidate;
}

void addIceCandidateQuietly(webrtc::PeerConnection *pc, const webrtc::IceCandidate &candidate)
{
    // An empty candidate is added too: it ends the other side's candidates.
    if (!pc)
        return;
    startDetached([](webrtc::PeerConnection *pc, webrtc::IceCandidate c) -> QCoro::Task<> {
        try {
            co_await pc->addIceCandidate(c);
        } catch (...) {
        }
    }(pc, candidate));
}

void RemoteCandidates::answered(webrtc::PeerConnection *pc)
{
    m_answered = true;
    const QList<webrtc::IceCandidate> held = std::exchange(m_held, {});
    for (const webrtc::IceCandidate &c : held)
        addIceCandidateQuietly(pc, c);
}

void RemoteCandidates::take(webrtc::PeerConnection *pc, const webrtc::IceCandidate &candidate)
{
    if (m_answered)
        addIceCandidateQuietly(pc, candidate);
    else
        m_held.append(candidate);
}

void retirePeerConnection(std::unique_ptr<webrtc::PeerConnection> pc)
{
    pc->close();
    webrtc::PeerConnection *raw = pc.release();
    QObject::disconnect(raw, nullptr, nullptr, nullptr);
    // One still waiting when the application ends goes with it.
    raw->setParent(QCoreApplication::instance());
    QTimer::singleShot(std::chrono::seconds(5), raw, &QObject::deleteLater);
}

QCoro::Task<> sendLiveFrameQuietly(QPointer<SignedInSession> session, OutgoingLiveFrame frame)
{
    if (!session || session->isClosed())
        co_return;
    try {
        co_await sendLiveFrame(session->channel(), session->store(), std::move(frame));
    } catch (...) {
    }
}
