#pragma once

#include <QString>

namespace webrtc {

// An SDP offer or answer as it crosses the signalling channel.
struct SessionDescription {
    QString type; // "offer" or "answer"
    QString sdp;
    bool operator==(const SessionDescription &) const = default;
};

} // namespace webrtc
