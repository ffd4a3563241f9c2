#pragma once

#include "app/service/live_frame_sender.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <optional>

class SignedInSession;

namespace webrtc {
class PeerConnection;
struct IceCandidate;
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
// touches the connection.
void retirePeerConnection(std::unique_ptr<webrtc::PeerConnection> pc);
// Sends a frame with nobody waiting; a failure changes nothing.
QCoro::Task<> sendLiveFrameQuietly(QPointer<SignedInSession> session, OutgoingLiveFrame frame);
