#include "app/live/media_session_support.h"

#include "app/service/detached_task.h"
#include "app/service/signed_in_session.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/rtp_sender.h"

#include <QPointer>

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
    startDetached(sendLiveFrameQuietly(guard, copy));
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

std::optional<QString> answerIn(const QVariantMap &data)
{
    const QVariant value = data.value(QStringLiteral("sdp"));
    const QVariantMap sdp = value.toMap();
    if (value.typeId() != QMetaType::QVariantMap || sdp.value(QStringLiteral("type")).toString() != QLatin1String("answer"))
        return std::nullopt;
    return sdp.value(QStringLiteral("sdp")).toString();
}
