#pragma once

#include "app/live/live_peer_signals.h"
#include "app/service/live_frame_sender.h"

#include <qcoro/qcorotask.h>

#include <QVariantMap>

#include <memory>
#include <optional>

class SignedInSession;

namespace webrtc {
class PeerConnection;
class RtpSender;
} // namespace webrtc

// What the camera and talk sessions share of their signalling and media,
// beside what every live session does with its signals (live_peer_signals.h).

// An "rc" frame of that op for the session id.
OutgoingLiveFrame liveFrame(const QString &op, const std::optional<QString> &sid);
// Sends without anyone waiting; a failure changes nothing.
void sendFrameQuietly(SignedInSession &session, const OutgoingLiveFrame &frame);
// One encoding, active or not; failures ignored.
QCoro::Task<> setSenderActive(webrtc::RtpSender *sender, bool active);
// The child's answer SDP in a signal payload ({"sdp": {"type": "answer", "sdp"}}).
std::optional<QString> answerIn(const QVariantMap &data);
