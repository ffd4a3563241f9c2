#pragma once

#include "platform/webrtc/media_stream.h"

#include <QList>
#include <memory>

namespace webrtc {

class RtpTransceiver;

// A track the other peer sends, with the streams the offer names for it.
struct TrackEvent {
    RtpTransceiver *transceiver = nullptr;
    std::shared_ptr<MediaStreamTrack> track;
    QList<std::shared_ptr<MediaStream>> streams;
};

} // namespace webrtc
