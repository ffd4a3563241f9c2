#pragma once

#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>

// The offer/answer steps of the bare webrtcbin pairs the benchmarks measure
// against, each waited for on the calling thread.
namespace barewebrtc {

// "create-offer" or "create-answer": the description the reply's `field` holds.
inline GstWebRTCSessionDescription *describe(GstElement *webrtc, const char *action, const char *field)
{
    GstPromise *promise = gst_promise_new();
    g_signal_emit_by_name(webrtc, action, nullptr, promise);
    gst_promise_wait(promise);
    GstWebRTCSessionDescription *desc = nullptr;
    gst_structure_get(gst_promise_get_reply(promise), field, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &desc, nullptr);
    gst_promise_unref(promise);
    return desc;
}

// "set-local-description" or "set-remote-description".
inline void apply(GstElement *webrtc, const char *action, GstWebRTCSessionDescription *desc)
{
    GstPromise *promise = gst_promise_new();
    g_signal_emit_by_name(webrtc, action, desc, promise);
    gst_promise_wait(promise);
    gst_promise_unref(promise);
}

} // namespace barewebrtc
