/*
 * Fans samples out from one producer to any number of sinks, replacing them with blank ones while
 * the track is disabled. The push runs the sinks under the same mutex that guards their map, so
 * removeSink() returns only when no push is using the sink. A sink must therefore not add or
 * remove sinks itself, or it would deadlock. Stopping is final and releases the capture.
 */
#include "platform/webrtc/track_source_p.h"

#include "platform/webrtc/echo_probe_p.h"
#include "platform/webrtc/live_objects_p.h"

#include <gst/video/video.h>

#include <cstring>
#include <vector>

namespace webrtc {

TrackSource::TrackSource(MediaKind kind, QString id, QString label)
    : m_kind(kind), m_id(std::move(id)), m_label(std::move(label))
{
}

TrackSource::~TrackSource()
{
    stop();
    if (m_blank)
        gst_buffer_unref(m_blank);
}

// Handles count up from 1 and are not reused, which leaves 0 free for callers to mean "no sink".
int TrackSource::addSink(Sink sink)
{
    std::lock_guard lock(m_mutex);
    const int handle = m_nextHandle++;
    m_sinks.emplace(handle, std::move(sink));
    return handle;
}

void TrackSource::removeSink(int handle)
{
    std::lock_guard lock(m_mutex);
    m_sinks.erase(handle);
}

void TrackSource::push(GstSample *sample)
{
    if (m_ended)
        return;
    std::lock_guard lock(m_mutex);
    if (m_sinks.empty())
        return;
    // Either branch yields one reference, released after the loop; a sink that needs the sample
    // for longer must take its own.
    GstSample *out = m_enabled ? gst_sample_ref(sample) : blankLike(sample);
    if (!out)
        return;
    for (auto &[handle, sink] : m_sinks)
        sink(out);
    gst_sample_unref(out);
}

// Called with the mutex held, which also protects the cached blank. Returns a new sample, or null
// if the input lacks a buffer or caps.
GstSample *TrackSource::blankLike(GstSample *sample)
{
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstCaps *caps = gst_sample_get_caps(sample);
    if (!buffer || !caps)
        return nullptr;
    const gsize size = gst_buffer_get_size(buffer);
    // The blank is rebuilt only when the buffer size changes, so a muted stream does not fill
    // memory for each frame.
    if (!m_blank || m_blankSize != size) {
        if (m_blank)
            gst_buffer_unref(m_blank);
        m_blank = gst_buffer_new_allocate(nullptr, size, nullptr);
        m_blankSize = size;
        GstMapInfo map;
        gst_buffer_map(m_blank, &map, GST_MAP_WRITE);
        // Zeros are silence for signed 16-bit audio, but not black in I420, which is filled again
        // below.
        std::memset(map.data, 0, map.size);
        GstVideoInfo info;
        if (m_kind == MediaKind::Video && gst_video_info_from_caps(&info, caps)
            && GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_I420) {
            // Black in I420: luma 16, chroma 128.
            const gsize luma = GST_VIDEO_INFO_PLANE_OFFSET(&info, 1);
            // For tightly packed 640x480, the first 307200 bytes get 16 and the remaining 153600
            // get 128.
            std::memset(map.data, 16, std::min(luma, map.size));
            if (luma < map.size)
                std::memset(map.data + luma, 128, map.size - luma);
        }
        gst_buffer_unmap(m_blank, &map);
    }
    // Timestamps go on a copy, as earlier samples may still refer to the cached buffer. They
    // follow the real sample, so timing does not change when muted.
    GstBuffer *copy = gst_buffer_copy(m_blank);
    GST_BUFFER_PTS(copy) = GST_BUFFER_PTS(buffer);
    GST_BUFFER_DURATION(copy) = GST_BUFFER_DURATION(buffer);
    GstSample *out = gst_sample_new(copy, caps, nullptr, nullptr);
    gst_buffer_unref(copy);
    return out;
}

void TrackSource::setEnabled(bool on)
{
    m_enabled = on;
    if (m_mute)
        g_object_set(m_mute, "mute", on ? FALSE : TRUE, nullptr);
}

void TrackSource::stop()
{
    // The exchange lets only the first caller go on, so an explicit stop followed by the
    // destructor tears down once.
    if (m_ended.exchange(true))
        return;
    GstElement *capture = nullptr;
    std::shared_ptr<EchoFarEnd> farEnd;
    {
        std::lock_guard lock(m_mutex);
        m_sinks.clear();
        capture = std::exchange(m_capture, nullptr);
        // Moved to a local so that, if this was the last owner, the far end is destroyed after the
        // lock is released.
        farEnd = std::exchange(m_echoFarEnd, nullptr);
    }
    if (capture)
        teardownPipelineLater(capture);
    if (m_mute)
        gst_object_unref(std::exchange(m_mute, nullptr));
}

// Stores the pointer without adding a reference; stop() later hands it to the teardown.
void TrackSource::adoptCapture(GstElement *pipeline)
{
    std::lock_guard lock(m_mutex);
    m_capture = pipeline;
}

GstElement *TrackSource::capture()
{
    std::lock_guard lock(m_mutex);
    return m_capture;
}

void TrackSource::setEchoFarEnd(std::shared_ptr<EchoFarEnd> farEnd)
{
    std::lock_guard lock(m_mutex);
    m_echoFarEnd = std::move(farEnd);
}

std::shared_ptr<EchoFarEnd> TrackSource::echoFarEnd()
{
    std::lock_guard lock(m_mutex);
    return m_echoFarEnd;
}

void TrackSource::setMuteElement(GstElement *volume)
{
    m_mute = GST_ELEMENT(gst_object_ref(volume));
    // Applies the current state at once, since the track may have been disabled before the element
    // existed.
    g_object_set(m_mute, "mute", m_enabled ? FALSE : TRUE, nullptr);
}

} // namespace webrtc
