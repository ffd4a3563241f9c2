#pragma once

#include "platform/webrtc/media_stream_track.h"
#include "platform/webrtc/rtp_parameters.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace webrtc {

class SendBranch;

// The sending half of a transceiver. Its track can be swapped (or removed)
// without renegotiation; an inactive encoding sends nothing.
class RtpSender {
public:
    explicit RtpSender(std::shared_ptr<SendBranch> branch);

    std::shared_ptr<MediaStreamTrack> track() const;
    QCoro::Task<> replaceTrack(std::shared_ptr<MediaStreamTrack> track);

    RtpParameters parameters() const;
    // Throws Error "invalidParameters" unless exactly one encoding is given.
    QCoro::Task<> setParameters(RtpParameters parameters);

private:
    std::shared_ptr<SendBranch> m_branch;
};

} // namespace webrtc
