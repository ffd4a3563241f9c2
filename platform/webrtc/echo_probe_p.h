#pragma once

#include <gst/gst.h>

#include <QByteArray>
#include <memory>
#include <mutex>

namespace webrtc {

// Echo cancellation of a microphone: its webrtcdsp reads what the
// loudspeaker plays from a webrtcechoprobe. Each microphone opened with
// echo cancellation has a far end of its own (a probe serves one dsp): a
// small pipeline around the probe, made before the capture pipeline starts,
// because the dsp looks its probe up by name then and fails without one.
// The received audio of every connection that sends the microphone is
// copied into it as it is played, whenever the microphone was opened.
class EchoFarEnd {
public:
    // Null when webrtcdsp or webrtcechoprobe is not installed (logged once).
    static std::shared_ptr<EchoFarEnd> make();
    ~EchoFarEnd();
    EchoFarEnd(const EchoFarEnd &) = delete;
    EchoFarEnd &operator=(const EchoFarEnd &) = delete;

    QByteArray probeName() const { return GST_OBJECT_NAME(m_probe); }
    GstElement *probe() const { return m_probe; }

    // Streaming thread of a playback branch: a copy of `buffer`, played
    // with the caps of `pad`. One stream feeds the canceller at a time, the
    // first one playing; another takes over once it is quiet for a moment
    // (a group call's participant leaves), so streams never interleave.
    void feed(const void *stream, GstPad *pad, GstBuffer *buffer);
    void release(const void *stream);

private:
    EchoFarEnd(GstElement *pipeline, GstElement *appsrc, GstElement *probe);

    GstElement *m_pipeline;
    GstElement *m_appsrc;
    GstElement *m_probe;
    std::mutex m_mutex;
    const void *m_stream = nullptr;
    gint64 m_lastFeedUs = 0;
};

// The far end of the microphone a connection sends last.
class EchoProbeSlot {
public:
    void set(const std::shared_ptr<EchoFarEnd> &farEnd);
    std::shared_ptr<EchoFarEnd> current() const;

private:
    mutable std::mutex m_mutex;
    std::weak_ptr<EchoFarEnd> m_farEnd;
};

// Copies what passes `pad` (the end of a playback branch) to the far end
// in `slot`, whichever it is at the time.
void tapPlayback(GstPad *pad, std::shared_ptr<EchoProbeSlot> slot);

// The format of the probe and of the microphone's dsp: the dsp refuses a
// probe of another rate, and matches the channels only when they agree.
inline constexpr const char *kEchoFormat = "audio/x-raw,format=S16LE,layout=interleaved,rate=48000,channels=1";

} // namespace webrtc
