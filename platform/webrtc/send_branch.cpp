#include "platform/webrtc/send_branch_p.h"

#include "platform/webrtc/echo_probe_p.h"
#include "platform/webrtc/track_source_p.h"

#include <gst/app/gstappsrc.h>

namespace webrtc {

SendBranch::SendBranch(MediaKind kind, GstElement *appsrc)
    : m_kind(kind), m_appsrc(GST_ELEMENT(gst_object_ref(appsrc)))
{
}

SendBranch::~SendBranch()
{
    detach();
}

std::shared_ptr<MediaStreamTrack> SendBranch::track() const
{
    std::lock_guard lock(m_mutex);
    return m_track;
}

void SendBranch::setTrack(std::shared_ptr<MediaStreamTrack> track)
{
    std::shared_ptr<MediaStreamTrack> old;
    int oldHandle = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_appsrc)
            return;
        old = std::exchange(m_track, track);
        oldHandle = std::exchange(m_sinkHandle, 0);
    }
    // Outside our lock: the source's lock is held while it calls feed().
    if (old && oldHandle)
        old->source()->removeSink(oldHandle);
    if (track) {
        if (m_echoSlot)
            m_echoSlot->set(track->source()->echoFarEnd());
        const int handle = track->source()->addSink([this](GstSample *s) { feed(s); });
        std::lock_guard lock(m_mutex);
        m_sinkHandle = handle;
    }
}

void SendBranch::feed(GstSample *sample)
{
    if (!m_active)
        return;
    GstElement *src = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!m_appsrc)
            return;
        src = GST_ELEMENT(gst_object_ref(m_appsrc));
    }
    // The connection's pipeline stamps its own time on each buffer.
    GstBuffer *buffer = gst_buffer_copy(gst_sample_get_buffer(sample));
    GST_BUFFER_PTS(buffer) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
    GstSample *out = gst_sample_new(buffer, gst_sample_get_caps(sample), nullptr, nullptr);
    gst_app_src_push_sample(GST_APP_SRC(src), out);
    gst_sample_unref(out);
    gst_buffer_unref(buffer);
    gst_object_unref(src);
}

void SendBranch::detach()
{
    std::shared_ptr<MediaStreamTrack> old;
    int handle = 0;
    GstElement *src = nullptr;
    {
        std::lock_guard lock(m_mutex);
        old = std::exchange(m_track, nullptr);
        handle = std::exchange(m_sinkHandle, 0);
        src = std::exchange(m_appsrc, nullptr);
    }
    if (old && handle)
        old->source()->removeSink(handle);
    if (src)
        gst_object_unref(src);
}

} // namespace webrtc
