#include "platform/webrtc/echo_probe_p.h"

#include "platform/webrtc/live_objects_p.h"

#include <gst/app/gstappsrc.h>

#include <QtGlobal>
#include <atomic>

namespace webrtc {

namespace {

bool factoryInstalled(const char *name)
{
    GstElementFactory *factory = gst_element_factory_find(name);
    if (!factory)
        return false;
    gst_object_unref(factory);
    return true;
}

bool echoCancellerInstalled()
{
    static const bool installed = [] {
        const bool both = factoryInstalled("webrtcdsp") && factoryInstalled("webrtcechoprobe");
        if (!both)
            qWarning("webrtc: webrtcdsp or webrtcechoprobe is not installed: the microphone's echo is not cancelled");
        return both;
    }();
    return installed;
}

std::atomic<int> g_probeSerial{0};

// How long the stream feeding a far end may be quiet before another one
// takes its place.
constexpr gint64 kQuietUs = 300 * 1000;

struct Tap {
    std::shared_ptr<EchoProbeSlot> slot;
    std::mutex mutex;
    std::weak_ptr<EchoFarEnd> fed;
};

GstPadProbeReturn onPlayed(GstPad *pad, GstPadProbeInfo *info, gpointer data)
{
    auto *tap = static_cast<Tap *>(data);
    GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    std::shared_ptr<EchoFarEnd> farEnd = tap->slot->current();
    {
        // The connection sends another microphone now: the old one's far
        // end is free for its other streams.
        std::lock_guard lock(tap->mutex);
        std::shared_ptr<EchoFarEnd> before = tap->fed.lock();
        if (before != farEnd) {
            if (before)
                before->release(tap);
            tap->fed = farEnd;
        }
    }
    if (farEnd && buffer)
        farEnd->feed(tap, pad, buffer);
    return GST_PAD_PROBE_OK;
}

void dropTap(gpointer data)
{
    auto *tap = static_cast<Tap *>(data);
    if (std::shared_ptr<EchoFarEnd> farEnd = tap->fed.lock())
        farEnd->release(tap);
    delete tap;
}

} // namespace

std::shared_ptr<EchoFarEnd> EchoFarEnd::make()
{
    if (!echoCancellerInstalled())
        return {};
    const QByteArray name = "echo_probe_" + QByteArray::number(++g_probeSerial);
    // What is played arrives in its own format and time: converted, and
    // stamped on arrival. The probe keeps what the dsp has not read yet.
    const QByteArray description = "appsrc name=far is-live=true format=time do-timestamp=true max-buffers=50"
                                   " leaky-type=downstream ! audioconvert ! audioresample ! "
                                   + QByteArray(kEchoFormat) + " ! webrtcechoprobe name=" + name
                                   + " ! fakesink sync=false async=false";
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.constData(), &error);
    g_clear_error(&error);
    if (!pipeline)
        return {};
    trackLiveObject(pipeline);
    GstElement *appsrc = gst_bin_get_by_name(GST_BIN(pipeline), "far");
    GstElement *probe = gst_bin_get_by_name(GST_BIN(pipeline), name.constData());
    // Playing from the start gives the probe the latency it waits for.
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    return std::shared_ptr<EchoFarEnd>(new EchoFarEnd(pipeline, appsrc, probe));
}

EchoFarEnd::EchoFarEnd(GstElement *pipeline, GstElement *appsrc, GstElement *probe)
    : m_pipeline(pipeline), m_appsrc(appsrc), m_probe(probe)
{
}

EchoFarEnd::~EchoFarEnd()
{
    gst_object_unref(m_appsrc);
    gst_object_unref(m_probe);
    teardownPipelineLater(m_pipeline);
}

void EchoFarEnd::feed(const void *stream, GstPad *pad, GstBuffer *buffer)
{
    {
        std::lock_guard lock(m_mutex);
        const gint64 now = g_get_monotonic_time();
        if (m_stream != stream && m_stream && now - m_lastFeedUs < kQuietUs)
            return;
        m_stream = stream;
        m_lastFeedUs = now;
    }
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps)
        return;
    GstBuffer *copy = gst_buffer_copy(buffer);
    GST_BUFFER_PTS(copy) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DTS(copy) = GST_CLOCK_TIME_NONE;
    GstSample *sample = gst_sample_new(copy, caps, nullptr, nullptr);
    gst_app_src_push_sample(GST_APP_SRC(m_appsrc), sample);
    gst_sample_unref(sample);
    gst_buffer_unref(copy);
    gst_caps_unref(caps);
}

void EchoFarEnd::release(const void *stream)
{
    std::lock_guard lock(m_mutex);
    if (m_stream == stream)
        m_stream = nullptr;
}

void EchoProbeSlot::set(const std::shared_ptr<EchoFarEnd> &farEnd)
{
    if (!farEnd)
        return;
    std::lock_guard lock(m_mutex);
    m_farEnd = farEnd;
}

std::shared_ptr<EchoFarEnd> EchoProbeSlot::current() const
{
    std::lock_guard lock(m_mutex);
    return m_farEnd.lock();
}

void tapPlayback(GstPad *pad, std::shared_ptr<EchoProbeSlot> slot)
{
    auto *tap = new Tap;
    tap->slot = std::move(slot);
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, onPlayed, tap, dropTap);
}

} // namespace webrtc
