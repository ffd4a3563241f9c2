#pragma once

#include "app/service/live_frame_sender.h"
#include "platform/webrtc/ice_candidate.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <optional>

class SignedInSession;

namespace webrtc {
class PeerConnection;
} // namespace webrtc

// What every live session does with its peer connection's signals.

// The "ice" payload of a local candidate, as the device reads it.
QVariantMap iceSignalPayload(const webrtc::IceCandidate &candidate);
// The candidate of a signal's "ice" object; none without one.
std::optional<webrtc::IceCandidate> iceCandidateOfSignal(const QVariantMap &data);
// Hands a remote candidate to the connection; one it cannot use changes nothing.
void addIceCandidateQuietly(webrtc::PeerConnection *pc, const webrtc::IceCandidate &candidate);
// Closes a connection and deletes it a while later: a reply of the media
// layer already on its way when it closed still completes its task, which
// touches the connection. One still waiting goes with the application.
void retirePeerConnection(std::unique_ptr<webrtc::PeerConnection> pc);
// Sends a frame with nobody waiting; a failure changes nothing.
QCoro::Task<> sendLiveFrameQuietly(QPointer<SignedInSession> session, OutgoingLiveFrame frame);

// The device's candidates: held until its answer is applied, then added in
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
