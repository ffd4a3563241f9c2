#include "app/live/media_session_support.h"

#include "app/live/relay_frame_assembler.h"
#include "app/service/detached_task.h"
#include "app/service/signed_in_session.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/rtp_sender.h"

#include <QPointer>
#include <QTimer>

namespace {

QCoro::Task<> sendQuietly(QPointer<SignedInSession> session, OutgoingLiveFrame frame)
{
    if (!session || session->isClosed())
        co_return;
    try {
        co_await sendLiveFrame(session->channel(), session->store(), std::move(frame));
    } catch (...) {
    }
}

} // namespace

OutgoingLiveFrame liveFrame(const QString &op, const std::optional<QString> &sid)
{
    OutgoingLiveFrame frame;
    frame.op = op;
    frame.sid = sid;
    return frame;
}

void sendFrameQuietly(SignedInSession &session, const OutgoingLiveFrame &frame)
{
    // Named values only: GCC 12 destroys a temporary passed to a
    // coroutine's by-value parameter twice.
    const QPointer<SignedInSession> guard(&session);
    const OutgoingLiveFrame copy = frame;
    startDetached(sendQuietly(guard, copy));
}

void retirePeer(std::unique_ptr<webrtc::PeerConnection> pc)
{
    pc->close();
    webrtc::PeerConnection *raw = pc.release();
    QObject::disconnect(raw, nullptr, nullptr, nullptr);
    QTimer::singleShot(std::chrono::seconds(5), raw, &QObject::deleteLater);
}

QCoro::Task<> setSenderActive(webrtc::RtpSender *sender, bool active)
{
    webrtc::RtpParameters parameters;
    parameters.encodings = {webrtc::RtpEncodingParameters{active}};
    try {
        co_await sender->setParameters(parameters);
    } catch (...) {
    }
}

void addCandidateQuietly(webrtc::PeerConnection *pc, const webrtc::IceCandidate &candidate)
{
    if (!pc || candidate.candidate.isEmpty())
        return;
    startDetached([](webrtc::PeerConnection *pc, webrtc::IceCandidate c) -> QCoro::Task<> {
        try {
            co_await pc->addIceCandidate(c);
        } catch (...) {
        }
    }(pc, candidate));
}

QVariantMap icePayload(const webrtc::IceCandidate &candidate)
{
    const QVariant mid = candidate.sdpMid ? QVariant(*candidate.sdpMid) : QVariant::fromValue(nullptr);
    const QVariant index = candidate.sdpMLineIndex ? QVariant(*candidate.sdpMLineIndex) : QVariant::fromValue(nullptr);
    return {{QStringLiteral("ice"), QVariantMap{{QStringLiteral("candidate"), candidate.candidate},
                                                {QStringLiteral("sdpMid"), mid},
                                                {QStringLiteral("sdpMLineIndex"), index}}}};
}

std::optional<QString> answerIn(const QVariantMap &data)
{
    const QVariant value = data.value(QStringLiteral("sdp"));
    const QVariantMap sdp = value.toMap();
    if (value.typeId() != QMetaType::QVariantMap || sdp.value(QStringLiteral("type")).toString() != QLatin1String("answer"))
        return std::nullopt;
    return sdp.value(QStringLiteral("sdp")).toString();
}

std::optional<webrtc::IceCandidate> candidateIn(const QVariantMap &data)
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

void RemoteCandidates::answered(webrtc::PeerConnection *pc)
{
    m_answered = true;
    const QList<webrtc::IceCandidate> held = std::exchange(m_held, {});
    for (const webrtc::IceCandidate &c : held)
        addCandidateQuietly(pc, c);
}

void RemoteCandidates::take(webrtc::PeerConnection *pc, const webrtc::IceCandidate &candidate)
{
    if (m_answered)
        addCandidateQuietly(pc, candidate);
    else
        m_held.append(candidate);
}
