#pragma once

#include <QList>

namespace webrtc {

struct RtpEncodingParameters {
    bool active = true;
    bool operator==(const RtpEncodingParameters &) const = default;
};

// A sender's parameters: one entry per send encoding (one here).
struct RtpParameters {
    QList<RtpEncodingParameters> encodings;
    bool operator==(const RtpParameters &) const = default;
};

} // namespace webrtc
