#pragma once

#include "platform/webrtc/media_stream_track.h"
#include "platform/webrtc/rtp_parameters.h"

#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace webrtc {

class EchoProbeSlot;

// Stamps a live audio stream from its running sample count, anchored to the
// pipeline's running time at the first buffer, so the encoder sees exactly
// contiguous timestamps whatever the scheduling jitter of the capture.
// Follows drift between the capture's clock and the pipeline's: a stream
// that falls behind the pipeline by more than `bound` (slow capture, a stall,
// a replaced track) is re-anchored forward, one gap marked discontinuous; a
// stream running ahead by more than `bound` drops buffers until it is back
// within it, so timestamps never step backwards.
class SampleClock {
public:
    static constexpr GstClockTime kDriftBound = 200 * GST_MSECOND;

    struct Stamp {
        GstClockTime pts = GST_CLOCK_TIME_NONE; // NONE: drop the buffer
        GstClockTime duration = 0;
        bool discont = false;
    };

    explicit SampleClock(GstClockTime bound = kDriftBound) : m_bound(bound) {}
    // `now`: the pipeline's running time as the buffer arrives.
    Stamp stamp(GstClockTime now, guint64 samples, int rate);
    int reanchors() const { return m_reanchors; }
    int drops() const { return m_drops; }

private:
    GstClockTime m_bound;
    GstClockTime m_anchor = GST_CLOCK_TIME_NONE;
    guint64 m_count = 0;
    int m_rate = 0;
    int m_reanchors = 0;
    int m_drops = 0;
};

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
    // Audio: stamps `buffer` from the sample count; false drops it.
    bool stampAudio(GstElement *src, GstSample *sample, GstBuffer *buffer);

    const MediaKind m_kind;
    mutable std::mutex m_mutex;
    GstElement *m_appsrc;
    std::shared_ptr<MediaStreamTrack> m_track;
    int m_sinkHandle = 0;
    std::atomic<bool> m_active{true};
    std::shared_ptr<EchoProbeSlot> m_echoSlot;
    SampleClock m_clock; // audio only; the streaming thread of the track
};

} // namespace webrtc
