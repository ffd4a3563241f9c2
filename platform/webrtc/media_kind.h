/*
 * Defines the media kinds and transceiver directions the WebRTC layer shares.
 */
#pragma once

#include <QString>

namespace webrtc {

enum class MediaKind { Audio, Video };

enum class TransceiverDirection { SendRecv, SendOnly, RecvOnly, Inactive };

// "audio" / "video"
QString kindName(MediaKind kind);

} // namespace webrtc
