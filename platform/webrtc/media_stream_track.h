#pragma once

#include "platform/webrtc/media_kind.h"

#include <QString>
#include <memory>

namespace webrtc {

class TrackSource;

// One audio or video track, local (camera, microphone, test source) or
// received from the other peer. Shared by the streams, senders and renderers
// that use it.
class MediaStreamTrack {
public:
    explicit MediaStreamTrack(std::shared_ptr<TrackSource> source);

    QString id() const;
    MediaKind kind() const;
    QString label() const;

    // A disabled local track sends black pictures or silence; a disabled
    // remote audio track is muted.
    bool enabled() const;
    void setEnabled(bool on);

    // Ends the track for good and releases its capture device.
    void stop();
    bool isEnded() const;

    std::shared_ptr<TrackSource> source() const { return m_source; }

private:
    std::shared_ptr<TrackSource> m_source;
};

} // namespace webrtc
