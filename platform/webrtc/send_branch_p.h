#pragma once

#include "platform/webrtc/media_stream_track.h"
#include "platform/webrtc/rtp_parameters.h"

#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace webrtc {

class EchoProbeSlot;

// The encoder chain of one sender inside a connection's pipeline: an appsrc
// fed by the current track's samples, then encoder and payloader into a
// webrtcbin sink pad.
class SendBranch {
public:
    SendBranch(MediaKind kind, GstElement *appsrc);
    ~SendBranch();
    SendBranch(const SendBranch &) = delete;
    SendBranch &operator=(const SendBranch &) = delete;

    MediaKind kind() const { return m_kind; }
    std::shared_ptr<MediaStreamTrack> track() const;
    void setTrack(std::shared_ptr<MediaStreamTrack> track);
    // Where a sent microphone leaves its echo probe for the connection's
    // received audio.
    void setEchoProbeSlot(std::shared_ptr<EchoProbeSlot> slot) { m_echoSlot = std::move(slot); }
    bool active() const { return m_active; }
    void setActive(bool on) { m_active = on; }
    // The connection closes: stop feeding, drop the appsrc.
    void detach();

private:
    void feed(GstSample *sample);

    const MediaKind m_kind;
    mutable std::mutex m_mutex;
    GstElement *m_appsrc;
    std::shared_ptr<MediaStreamTrack> m_track;
    int m_sinkHandle = 0;
    std::atomic<bool> m_active{true};
    std::shared_ptr<EchoProbeSlot> m_echoSlot;
};

} // namespace webrtc
