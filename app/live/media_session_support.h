#pragma once

#include "app/service/live_frame_sender.h"
#include "platform/webrtc/ice_candidate.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QVariantMap>

#include <memory>
#include <optional>

class SignedInSession;

namespace webrtc {
class PeerConnection;
class RtpSender;
} // namespace webrtc

// What the camera and talk sessions share of their signalling and media.

// An "rc" frame of that op for the session id.
OutgoingLiveFrame liveFrame(const QString &op, const std::optional<QString> &sid);
// Sends without anyone waiting; a failure changes nothing.
void sendFrameQuietly(SignedInSession &session, const OutgoingLiveFrame &frame);
// Closes a connection and deletes it a while later: a reply of the media
// layer already on its way still completes its task, which touches it.
void retirePeer(std::unique_ptr<webrtc::PeerConnection> pc);
// One encoding, active or not; failures ignored.
QCoro::Task<> setSenderActive(webrtc::RtpSender *sender, bool active);
// Adds a remote candidate without waiting; a candidate it refuses changes nothing.
void addCandidateQuietly(webrtc::PeerConnection *pc, const webrtc::IceCandidate &candidate);
// {"ice": {"candidate", "sdpMid", "sdpMLineIndex"}} of a local candidate.
QVariantMap icePayload(const webrtc::IceCandidate &candidate);
// The child's answer SDP in a signal payload ({"sdp": {"type": "answer", "sdp"}}).
std::optional<QString> answerIn(const QVariantMap &data);
// The child's candidate in a signal payload ({"ice": {...}}).
std::optional<webrtc::IceCandidate> candidateIn(const QVariantMap &data);

// The child's candidates: held until its answer is applied, then added in
// the order they came.
class RemoteCandidates {
public:
    void reset()
    {
        m_answered = false;
        m_held.clear();
    }
    // The answer is set on `pc`: the held candidates go to it.
    void answered(webrtc::PeerConnection *pc);
    void take(webrtc::PeerConnection *pc, const webrtc::IceCandidate &candidate);

private:
    bool m_answered = false;
    QList<webrtc::IceCandidate> m_held;
};
