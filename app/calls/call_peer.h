#pragma once

#include "platform/webrtc/ice_candidate.h"
#include "platform/webrtc/rtc_configuration.h"

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The ICE servers a call uses: the service's list (an empty list stays
// empty), or the public STUN server when the service sent none
// (config::stunServerUrl).
webrtc::RtcConfiguration callRtcConfiguration(const std::optional<QVariantList> &ice);

// {"candidate", "sdpMid", "sdpMLineIndex"} as a signal carries it.
QVariantMap iceCandidatePayload(const webrtc::IceCandidate &candidate);
// The candidate of such a map; none for anything else.
std::optional<webrtc::IceCandidate> iceCandidateFromPayload(const QVariant &payload);

namespace webrtc {
class PeerConnection;
}
// Adds the other side's candidate in the background; one the connection
// cannot use changes nothing.
void addRemoteCandidate(webrtc::PeerConnection *pc, const webrtc::IceCandidate &candidate);
