/*
 * Carries samples from a track into the appsrc of a connection's pipeline. Setting a track
 * registers feed() as a sink on its source, which then calls it on the source's streaming thread;
 * feed() copies each buffer, fixes its timestamps and pushes it. Video leaves without timestamps,
 * while audio gets them from SampleClock. The mutex guards the track, the sink handle and the
 * appsrc, and must not be held while calling into the source.
 */
#include "platform/webrtc/send_branch_p.h"

#include "platform/webrtc/echo_probe_p.h"
#include "platform/webrtc/track_source_p.h"

#include <gst/app/gstappsrc.h>
#include <gst/audio/audio.h>

#include <QtGlobal>

namespace webrtc {

// Times are computed from the anchor and the total count, not by adding up durations, so rounding
// does not pile up. At 48000 Hz, 480 samples last 10 ms: anchored at 1000 ms, the second buffer
// gets 1010 ms even if it arrives at 1013. Arriving at 1300 it is past 1010 + 200, so it becomes
// the new anchor with discont set.
SampleClock::Stamp SampleClock::stamp(GstClockTime now, guint64 samples, int rate)
{
    Stamp out;
    if (rate <= 0 || samples == 0 || !GST_CLOCK_TIME_IS_VALID(now))
        return out;
    out.duration = gst_util_uint64_scale(samples, GST_SECOND, rate);
    const bool first = !GST_CLOCK_TIME_IS_VALID(m_anchor) || rate != m_rate;
    GstClockTime expected = first ? now : m_anchor + gst_util_uint64_scale(m_count, GST_SECOND, rate);
    // Dropped samples are not counted, so the expected time stands still while the pipeline's time
    // catches up. The sum avoids an unsigned underflow that now - expected could give.
    if (!first && expected > now + m_bound) {
        ++m_drops;
        return out;
    }
    if (first || now > expected + m_bound) {
        if (!first)
            ++m_reanchors;
        out.discont = !first;
        m_anchor = now;
        m_count = 0;
        m_rate = rate;
        expected = now;
    }
    out.pts = expected;
    m_count += samples;
    return out;
}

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

// Does nothing once detached. The sample clock is not reset here, so a new track of the same rate
// continues the old timeline unless the gap exceeds the bound.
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
        // The extra reference keeps the appsrc alive through the push, even if detach() drops the
        // branch's own meanwhile.
        src = GST_ELEMENT(gst_object_ref(m_appsrc));
    }
    // The sample may be shared with other sinks, so the timestamps are changed on a copy of the
    // buffer.
    GstBuffer *buffer = gst_buffer_copy(gst_sample_get_buffer(sample));
    GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
    if (m_kind == MediaKind::Video) {
        // The connection's pipeline stamps its arrival time on each picture.
        GST_BUFFER_PTS(buffer) = GST_CLOCK_TIME_NONE;
    } else if (!stampAudio(src, sample, buffer)) {
        gst_buffer_unref(buffer);
        gst_object_unref(src);
        return;
    }
    GstSample *out = gst_sample_new(buffer, gst_sample_get_caps(sample), nullptr, nullptr);
    gst_app_src_push_sample(GST_APP_SRC(src), out);
    // Pushing a sample does not take over the caller's reference, so it is released here along
    // with the others.
    gst_sample_unref(out);
    gst_buffer_unref(buffer);
    gst_object_unref(src);
}

bool SendBranch::stampAudio(GstElement *src, GstSample *sample, GstBuffer *buffer)
{
    GstAudioInfo info;
    GstCaps *caps = gst_sample_get_caps(sample);
    if (!caps || !gst_audio_info_from_caps(&info, caps) || GST_AUDIO_INFO_BPF(&info) == 0)
        return false;
    // Nothing is sent before the connection's pipeline runs.
    GstClock *clock = gst_element_get_clock(src);
    if (!clock)
        return false;
    // Running time is the clock's time minus the base time, the same scale on which the buffer
    // timestamps are read.
    const GstClockTime now = gst_clock_get_time(clock) - gst_element_get_base_time(src);
    gst_object_unref(clock);
    // Bytes per frame covers all channels: 960 bytes of 16-bit mono are 480 samples.
    const guint64 samples = gst_buffer_get_size(buffer) / GST_AUDIO_INFO_BPF(&info);
    const SampleClock::Stamp stamp = m_clock.stamp(now, samples, GST_AUDIO_INFO_RATE(&info));
    if (!GST_CLOCK_TIME_IS_VALID(stamp.pts))
        return false;
    GST_BUFFER_PTS(buffer) = stamp.pts;
    GST_BUFFER_DURATION(buffer) = stamp.duration;
    if (stamp.discont) {
        // Rare by design: a stall, a replaced track, or 200 ms of drift.
        qInfo("webrtc: sent audio re-anchored to the pipeline clock (%d so far)", m_clock.reanchors());
        GST_BUFFER_FLAG_SET(buffer, GST_BUFFER_FLAG_DISCONT);
    }
    else
        GST_BUFFER_FLAG_UNSET(buffer, GST_BUFFER_FLAG_DISCONT);
    return true;
}

// Can be called again, as the destructor does: the first call takes everything out, leaving later
// ones nothing to release.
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
    // Waits for a push in progress, since the source holds its lock during one. It must run
    // outside our own lock, which feed() takes in the opposite order.
    if (old && handle)
        old->source()->removeSink(handle);
    if (src)
        gst_object_unref(src);
}

} // namespace webrtc
