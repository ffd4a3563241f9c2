#pragma once

#include <gst/gst.h>

#include <QByteArray>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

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

    // Streaming thread of a playback branch: `buffer`, played with the caps
    // of `pad` (kEchoFormat; other formats are ignored). What every stream
    // plays is mixed, each placed at the time it arrives, so the canceller
    // hears what the loudspeaker plays: every participant of a group call.
    // The mix goes to the probe kMixDelayMs after it is played, so streams
    // arriving a little late still land in it.
    void feed(const void *stream, GstPad *pad, GstBuffer *buffer);
    void release(const void *stream);

    static constexpr int kMixDelayMs = 60;

private:
    EchoFarEnd(GstElement *pipeline, GstElement *appsrc, GstElement *probe);
    // With m_mutex held: pushes the mix older than `until` (a sample index).
    void pushMixUntil(gint64 until);

    GstElement *m_pipeline;
    GstElement *m_appsrc;
    GstElement *m_probe;
    std::mutex m_mutex;
    // Where each stream's next sample goes, as an index of 48 kHz samples
    // of the monotonic clock.
    std::map<const void *, gint64> m_cursors;
    // The mix from sample m_mixStart on, not pushed yet.
    std::vector<qint32> m_mix;
    gint64 m_mixStart = -1;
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
