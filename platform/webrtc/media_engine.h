#pragma once

#include "platform/webrtc/media_constraints.h"
#include "platform/webrtc/media_engine_options.h"
#include "platform/webrtc/media_stream.h"
#include "platform/webrtc/rtc_configuration.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <atomic>
#include <memory>

namespace webrtc {

class PeerConnection;

// Entry point of the media layer: makes peer connections and opens local
// media. One per process; it must outlive the connections and tracks it made.
class MediaEngine : public QObject {
    Q_OBJECT
public:
    explicit MediaEngine(MediaEngineOptions options = {}, QObject *parent = nullptr);
    ~MediaEngine() override;

    const MediaEngineOptions &options() const { return m_options; }

    std::unique_ptr<PeerConnection> createPeerConnection(const RtcConfiguration &configuration = {});

    // Opens the microphone and/or camera. Throws Error "notFound" when a
    // device is missing, "failed" when it cannot be opened.
    QCoro::Task<std::shared_ptr<MediaStream>> getUserMedia(MediaConstraints constraints);

    // Switching between a device's front and back camera: throws
    // "unsupported" where the platform has no such pair (desktop Linux).
    QCoro::Task<bool> switchCamera(std::shared_ptr<MediaStreamTrack> track);
    // Whether there is a second camera that switchCamera can turn to; false
    // on desktop Linux, so callers offer no switch.
    bool canSwitchCamera() const { return false; }

    // Loudspeaker routing of call audio exists on phones only: here it is
    // unsupported and setSpeakerphoneOn throws Error "unsupported".
    bool speakerphoneSupported() const { return false; }
    void setSpeakerphoneOn(bool on);

    // GStreamer objects this layer made that are not yet finalised; closing
    // finishes asynchronously, so callers poll.
    static int liveObjectCount();

private:
    QCoro::Task<std::shared_ptr<MediaStreamTrack>> openTrack(MediaKind kind, MediaConstraints constraints);
    MediaEngineOptions m_options;
    // Whether a connection of this engine started playing audio yet (tests).
    std::shared_ptr<std::atomic<bool>> m_playbackStarted = std::make_shared<std::atomic<bool>>(false);
};

} // namespace webrtc
