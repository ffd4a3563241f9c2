/*
 * Mixes the audio being played into one mono 48 kHz stream and feeds it to a webrtcechoprobe, the
 * reference that webrtcdsp needs to cancel echo. tapPlayback() puts a probe on a pad; for each
 * buffer, onPlayed() takes the slot's current far end and calls feed(), which adds the samples to
 * a mix on a common timeline and pushes out the part older than kMixDelayMs. Slots and taps hold
 * the far end weakly, so they do not keep it alive. A tap's address identifies its stream in the
 * mix.
 */
#include "platform/webrtc/echo_probe_p.h"

#include "platform/webrtc/live_objects_p.h"

#include <gst/app/gstappsrc.h>
#include <gst/audio/audio.h>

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
    // Looked up once per process, so the warning appears at most once.
    static const bool installed = [] {
        const bool both = factoryInstalled("webrtcdsp") && factoryInstalled("webrtcechoprobe");
        if (!both)
            qWarning("webrtc: webrtcdsp or webrtcechoprobe is not installed: the microphone's echo is not cancelled");
        return both;
    }();
    return installed;
}

std::atomic<int> g_probeSerial{0};

// At this rate the resync limit is 4800 samples (100 ms) and the idle limit 24000 (500 ms).
constexpr gint64 kRate = 48000;
// A stream further than this from its arrival time (a stall, a burst) is
// placed at its arrival time again.
constexpr gint64 kResyncSamples = kRate / 10;
// Nothing fed for this long: the mix starts afresh rather than fill the gap.
constexpr gint64 kIdleSamples = kRate / 2;

gint64 nowInSamples()
{
    // Microseconds to samples: 20000 µs become 960. Multiplying first keeps the precision that
    // dividing first would lose.
    return g_get_monotonic_time() * kRate / 1000000;
}

bool isEchoFormat(GstPad *pad)
{
    GstCaps *caps = gst_pad_get_current_caps(pad);
    // A pad without negotiated caps counts as a wrong format, and feed() skips its buffer.
    if (!caps)
        return false;
    GstAudioInfo info;
    const bool ok = gst_audio_info_from_caps(&info, caps) && GST_AUDIO_INFO_FORMAT(&info) == GST_AUDIO_FORMAT_S16LE
                    && GST_AUDIO_INFO_RATE(&info) == kRate && GST_AUDIO_INFO_CHANNELS(&info) == 1;
    gst_caps_unref(caps);
    return ok;
}

struct Tap {
    std::shared_ptr<EchoProbeSlot> slot;
    std::mutex mutex;
    // The far end that may hold a cursor for this tap, remembered so that the cursor can be
    // released on a change or at the end.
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
    // Released before the delete: a later tap at the same address would otherwise inherit this
    // one's cursor.
    if (std::shared_ptr<EchoFarEnd> farEnd = tap->fed.lock())
        farEnd->release(tap);
    delete tap;
}

} // namespace

std::shared_ptr<EchoFarEnd> EchoFarEnd::make()
{
    if (!echoCancellerInstalled())
        return {};
    // webrtcdsp finds its probe by name, so the serial keeps the names distinct within the
    // process.
    const QByteArray name = "echo_probe_" + QByteArray::number(++g_probeSerial);
    // What is played arrives in its own format and time: converted, and
    // stamped on arrival. The probe keeps what the dsp has not read yet.
    const QByteArray description = "appsrc name=far is-live=true format=time do-timestamp=true max-buffers=50"
                                   " leaky-type=downstream caps=\""
                                   + QByteArray(kEchoFormat) + "\" ! webrtcechoprobe name=" + name
                                   + " ! fakesink sync=false async=false";
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.constData(), &error);
    g_clear_error(&error);
    // The pipeline decides, not the error: parsing can report a recoverable error and still return
    // a pipeline.
    if (!pipeline)
        return {};
    trackLiveObject(pipeline);
    // Both lookups return references, which the destructor drops.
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
    if (!isEchoFormat(pad))
        return;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return;
    const auto *pcm = reinterpret_cast<const qint16 *>(map.data);
    const gint64 count = gint64(map.size / 2);
    {
        std::lock_guard lock(m_mutex);
        const gint64 now = nowInSamples();
        // A negative start means there is no mix yet. The fresh one starts kMixDelayMs in the
        // past, so this first buffer lies that far inside it and nothing is due for pushing yet.
        if (m_mixStart < 0 || now - m_mixStart > kIdleSamples) {
            m_mix.clear();
            m_cursors.clear();
            m_mixStart = now - kMixDelayMs * kRate / 1000;
        }
        gint64 &cursor = m_cursors.try_emplace(stream, now).first->second;
        // The cursor is where the stream's next sample belongs, so small jitter leaves no gaps.
        // After 960 samples placed at 100000 it stands at 100960: a buffer arriving at 100950
        // follows on there, while one arriving at 110000 is 9040 off and is placed at 110000.
        if (std::abs(cursor - now) > kResyncSamples)
            cursor = now;
        // Time before the start has already been pushed. A cursor left behind it would make the
        // offset negative, and the conversion to size_t would wrap it.
        cursor = std::max(cursor, m_mixStart);
        const size_t from = size_t(cursor - m_mixStart);
        if (m_mix.size() < from + size_t(count))
            m_mix.resize(from + size_t(count), 0);
        for (gint64 i = 0; i < count; ++i)
            m_mix[from + size_t(i)] += pcm[i];
        cursor += count;
        // Holding back the newest kMixDelayMs gives the other streams time to add their samples
        // for the same moment.
        pushMixUntil(now - kMixDelayMs * kRate / 1000);
    }
    gst_buffer_unmap(buffer, &map);
}

// Call with m_mutex held, as feed() does. The whole span goes out even where the mix is shorter,
// with silence for the rest: from 1000 until 1480 makes 480 samples, or 960 bytes.
void EchoFarEnd::pushMixUntil(gint64 until)
{
    if (until <= m_mixStart)
        return;
    const size_t count = size_t(until - m_mixStart);
    GstBuffer *out = gst_buffer_new_allocate(nullptr, count * 2, nullptr);
    GstMapInfo map;
    if (gst_buffer_map(out, &map, GST_MAP_WRITE)) {
        auto *pcm = reinterpret_cast<qint16 *>(map.data);
        // Sums are clamped only here, once all streams are added: 30000 + 10000 goes out as 32767
        // instead of wrapping round.
        for (size_t i = 0; i < count; ++i)
            pcm[i] = qint16(std::clamp<qint32>(i < m_mix.size() ? m_mix[i] : 0, -32768, 32767));
        gst_buffer_unmap(out, &map);
    }
    // Erasing the pushed samples and moving the start together keeps m_mix[0] the sample at time
    // m_mixStart.
    m_mix.erase(m_mix.begin(), m_mix.begin() + qsizetype(std::min(count, m_mix.size())));
    m_mixStart = until;
    gst_app_src_push_buffer(GST_APP_SRC(m_appsrc), out); // takes the buffer
}

void EchoFarEnd::release(const void *stream)
{
    std::lock_guard lock(m_mutex);
    // Only the position is forgotten; samples the stream has already added stay in the mix.
    m_cursors.erase(stream);
}

void EchoProbeSlot::set(const std::shared_ptr<EchoFarEnd> &farEnd)
{
    // Null leaves the earlier far end in place.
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
    // The pad's probe owns the tap from here on, and dropTap() deletes it when the probe is
    // removed.
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, onPlayed, tap, dropTap);
}

} // namespace webrtc
