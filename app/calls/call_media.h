#pragma once

#include "platform/webrtc/media_constraints.h"

#include <QCoroTask>

#include <memory>

namespace webrtc {
class MediaEngine;
class MediaStream;
} // namespace webrtc

// The microphone and (for a video call) the camera of a call. No stream
// when the microphone cannot be opened; noCamera when a video call has to
// go on with audio only.
struct CallMedia {
    std::shared_ptr<webrtc::MediaStream> stream;
    bool noCamera = false;
};

// Opens the microphone and the camera side by side, so the call waits for
// the slower of the two rather than for both in turn.
QCoro::Task<CallMedia> openCallMedia(webrtc::MediaEngine &engine, webrtc::MediaConstraints constraints);
