#pragma once

#include <QString>
#include <optional>

namespace webrtc {

// One trickled ICE candidate. An empty `candidate` marks the end of gathering.
struct IceCandidate {
    QString candidate;
    std::optional<QString> sdpMid;
    std::optional<int> sdpMLineIndex;
    bool operator==(const IceCandidate &) const = default;
};

} // namespace webrtc
