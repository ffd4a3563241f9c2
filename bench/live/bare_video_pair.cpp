/*
 * Sends a live test picture from one pipeline to another in the same process and measures how long
 * each picture takes. A probe behind the source logs the ball's position and the time; the appsink
 * callback finds the ball in the decoded picture and asks that log for the latency. Both callbacks
 * run on streaming threads and share one Run on the caller's stack, so the pipelines must be
 * stopped before it goes. The calling thread only negotiates, sleeps and collects.
 */
#include "bench/live/bare_video_pair.h"
#include "bench/bare_webrtcbin_steps.h"

#include "bench/live/ball_position.h"
#include "platform/webrtc/loopback_ice_p.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <gst/webrtc/webrtc.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The mutex guards latencies and measureFrom; captures has a lock of its own. The receiver pointer
// is set before the signals are connected, because onPadAdded reads it without a lock.
struct Run {
    CaptureLog captures;
    std::mutex mutex;
    std::vector<double> latencies;
    Clock::time_point measureFrom;
    GstElement *receiver = nullptr; // the receiving pipeline
};

// Gives nothing when the caps are missing, are not raw video or the buffer can't be mapped. The
// position is held by value, so it stays valid after the unmap.
std::optional<BallPosition> ballOf(GstBuffer *buffer, GstCaps *caps)
{
    GstVideoInfo info;
    if (!caps || !gst_video_info_from_caps(&info, caps))
        return std::nullopt;
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ))
        return std::nullopt;
    const auto *plane = static_cast<const std::uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    // Both callers see I420, whose plane 0 is luma with one byte per pixel, hence the pixel step
    // of 1.
    const auto position = ballPosition(plane, GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
                                       GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), 1);
    gst_video_frame_unmap(&frame);
    return position;
}

GstPadProbeReturn onCaptured(GstPad *pad, GstPadProbeInfo *info, gpointer data)
{
    auto *run = static_cast<Run *>(data);
    // Read before the pixel search, so the time this probe holds the picture up counts as latency.
    // onDecoded also reads its clock before searching, which leaves its own search out.
    const Clock::time_point now = Clock::now();
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (const auto position = ballOf(GST_PAD_PROBE_INFO_BUFFER(info), caps))
        run->captures.add(*position, now);
    if (caps)
        gst_caps_unref(caps);
    return GST_PAD_PROBE_OK;
}

GstFlowReturn onDecoded(GstAppSink *sink, gpointer data)
{
    auto *run = static_cast<Run *>(data);
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    const Clock::time_point now = Clock::now();
    // Buffer and caps are borrowed from the sample, so the sample is released only after the
    // search.
    if (const auto position = ballOf(gst_sample_get_buffer(sample), gst_sample_get_caps(sample))) {
        const auto latency = run->captures.latencyOf(*position, now);
        std::lock_guard lock(run->mutex);
        if (latency && now >= run->measureFrom)
            run->latencies.push_back(*latency);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

void onPadAdded(GstElement *, GstPad *pad, gpointer data)
{
    auto *run = static_cast<Run *>(data);
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    // TRUE gives the bin ghost pads for its unlinked ends, which is where the "sink" pad requested
    // below comes from. With sync=false the appsink hands over a picture as soon as it is decoded
    // instead of waiting for its presentation time.
    GstElement *bin = gst_parse_bin_from_description(
        "queue ! rtpvp8depay ! vp8dec ! videoconvert ! video/x-raw,format=I420 ! appsink name=sink sync=false max-buffers=2 drop=true",
        TRUE, nullptr);
    GstElement *sink = gst_bin_get_by_name(GST_BIN(bin), "sink");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = onDecoded;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, run, nullptr);
    gst_object_unref(sink);
    gst_bin_add(GST_BIN(run->receiver), bin);
    GstPad *in = gst_element_get_static_pad(bin, "sink");
    gst_pad_link(pad, in);
    gst_object_unref(in);
    // The bin joins a pipeline that is already running and starts out stopped itself; without this
    // it would not take any data.
    gst_element_sync_state_with_parent(bin);
}

struct Ends {
    GstElement *a = nullptr;
    GstElement *b = nullptr;
};

void onCandidate(GstElement *self, guint mline, gchar *candidate, gpointer data)
{
    auto *ends = static_cast<Ends *>(data);
    // One handler serves both ends: a candidate found by one is handed straight to the other.
    g_signal_emit_by_name(self == ends->a ? ends->b : ends->a, "add-ice-candidate", mline, candidate);
}

using barewebrtc::apply;
using barewebrtc::describe;

} // namespace

std::vector<double> bareWebrtcbinVideoLatencies(int seconds)
{
    Run run;
    // The mark sits before the leaky queue, so waiting for the encoder counts as latency. The
    // queue holds one picture and drops the older one when the encoder falls behind, so delay
    // can't pile up there.
    GstElement *sender = gst_parse_launch(
        "videotestsrc is-live=true pattern=ball ! video/x-raw,format=I420,width=640,height=480,framerate=20/1"
        " ! identity name=mark ! videoconvert ! queue max-size-buffers=1 leaky=downstream"
        " ! vp8enc deadline=1 cpu-used=8 threads=2 end-usage=cbr target-bitrate=1500000"
        " keyframe-max-dist=120 lag-in-frames=0 error-resilient=partitions"
        " ! rtpvp8pay pt=96 mtu=1200 picture-id-mode=15-bit"
        " ! application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000"
        " ! webrtcbin name=w bundle-policy=max-bundle",
        nullptr);
    run.receiver = gst_pipeline_new(nullptr);
    GstElement *in = gst_element_factory_make("webrtcbin", nullptr);
    // The value goes through variable arguments, so it must be unsigned like the property: 20u,
    // not 20.
    g_object_set(in, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, "latency", 20u, nullptr);
    gst_bin_add(GST_BIN(run.receiver), in);
    GstElement *out = gst_bin_get_by_name(GST_BIN(sender), "w");
    webrtc::addLoopbackAddress(out);
    webrtc::addLoopbackAddress(in);
    Ends ends{out, in};
    g_signal_connect(out, "on-ice-candidate", G_CALLBACK(onCandidate), &ends);
    g_signal_connect(in, "on-ice-candidate", G_CALLBACK(onCandidate), &ends);
    g_signal_connect(in, "pad-added", G_CALLBACK(onPadAdded), &run);
    GstElement *mark = gst_bin_get_by_name(GST_BIN(sender), "mark");
    GstPad *markPad = gst_element_get_static_pad(mark, "src");
    gst_pad_add_probe(markPad, GST_PAD_PROBE_TYPE_BUFFER, onCaptured, &run, nullptr);
    gst_object_unref(markPad);
    gst_object_unref(mark);

    gst_element_set_state(run.receiver, GST_STATE_PLAYING);
    gst_element_set_state(sender, GST_STATE_PLAYING);
    GstWebRTCSessionDescription *offer = describe(out, "create-offer", "offer");
    apply(out, "set-local-description", offer);
    apply(in, "set-remote-description", offer);
    // The receiver can only answer an offer it already holds, so this comes after its remote
    // description is set.
    GstWebRTCSessionDescription *answer = describe(in, "create-answer", "answer");
    apply(in, "set-local-description", answer);
    apply(out, "set-remote-description", answer);
    gst_webrtc_session_description_free(offer);
    gst_webrtc_session_description_free(answer);

    {
        std::lock_guard lock(run.mutex);
        run.measureFrom = Clock::now() + std::chrono::seconds(2);
    }
    // Covers the two seconds left out as well: for 10 measured seconds it sleeps 12.
    std::this_thread::sleep_for(std::chrono::seconds(2 + seconds));
    // Stopping both pipelines ends their streaming threads, and with them the callbacks that point
    // to run and ends.
    gst_element_set_state(sender, GST_STATE_NULL);
    gst_element_set_state(run.receiver, GST_STATE_NULL);
    gst_object_unref(out);
    gst_object_unref(sender);
    gst_object_unref(run.receiver);
    std::lock_guard lock(run.mutex);
    return run.latencies;
}
