#pragma once

#include "platform/webrtc/media_kind.h"

#include <gst/gst.h>

#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace webrtc {

class EchoFarEnd;

// The media behind a track: raw samples (I420 video, S16 mono audio) from a
// capture pipeline of its own (local tracks) or from a receive branch
// (remote video), fanned out to every consumer (senders, renderers) on the
// streaming thread that produced them.
class TrackSource {
public:
    using Sink = std::function<void(GstSample *)>;

    TrackSource(MediaKind kind, QString id, QString label);
    ~TrackSource();
    TrackSource(const TrackSource &) = delete;
    TrackSource &operator=(const TrackSource &) = delete;

    MediaKind kind() const { return m_kind; }
    QString id() const { return m_id; }
    QString label() const { return m_label; }

    int addSink(Sink sink);
    void removeSink(int handle);

    // Streaming thread: hands the sample to every sink. A disabled local
    // track sends black pictures or silence instead.
    void push(GstSample *sample);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool ended() const { return m_ended; }
    void stop();

    // Local tracks own their capture pipeline; remote audio tracks keep the
    // volume element that mutes them.
    void adoptCapture(GstElement *pipeline);
    void setMuteElement(GstElement *volume);
    // The capture pipeline (null once stopped); tests look inside it.
    GstElement *capture();

    // A microphone whose echo is cancelled keeps the far end its dsp reads
    // until it stops; the connections it is sent on copy their received
    // audio there.
    void setEchoFarEnd(std::shared_ptr<EchoFarEnd> farEnd);
    std::shared_ptr<EchoFarEnd> echoFarEnd();

private:
    GstSample *blankLike(GstSample *sample);

    const MediaKind m_kind;
    const QString m_id;
    const QString m_label;
    std::atomic<bool> m_enabled{true};
    std::atomic<bool> m_ended{false};
    std::mutex m_mutex;
    std::map<int, Sink> m_sinks;
    int m_nextHandle = 1;
    GstElement *m_capture = nullptr;
    GstElement *m_mute = nullptr;
    std::shared_ptr<EchoFarEnd> m_echoFarEnd;
    GstBuffer *m_blank = nullptr;
    gsize m_blankSize = 0;
};

} // namespace webrtc
