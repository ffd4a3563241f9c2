/*
 * Keeps two process-wide counts, one of tracked GStreamer objects still alive and one of pipelines
 * still being torn down, and provides the walks over a pipeline's elements and pads that the
 * teardown uses. A teardown runs on a detached thread of its own, so waitForTeardowns is the only
 * way to learn that it has ended.
 */
#include "platform/webrtc/live_objects_p.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace webrtc {

namespace {
std::atomic<int> g_live{0};
std::mutex g_teardownMutex;
std::condition_variable g_teardownDone;
int g_teardowns = 0;

void onFinalised(gpointer, GObject *)
{
    --g_live;
}

// An SCTP encoder whose peer is gone blocks its data-channel sources in
// "wait for send space" for good, and state changes then wait on them.
// Flushing its inputs first wakes them.
void flushSctpInputs(GstElement *pipeline)
{
    // Sending takes over the event, so each pad gets a new one.
    forEachSinkPad(pipeline, "sctpenc", [](GstPad *pad) { gst_pad_send_event(pad, gst_event_new_flush_start()); });
}
} // namespace

void forEachElement(GstElement *bin, const char *factoryName, const std::function<void(GstElement *)> &fn)
{
    GstIterator *it = gst_bin_iterate_recurse(GST_BIN(bin));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        // Borrowed from the iterator's value, which lets go of it at the reset below; a callback
        // that keeps the element needs its own reference, as findByFactory takes.
        auto *element = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory *factory = gst_element_get_factory(element);
        if (factory && g_strcmp0(GST_OBJECT_NAME(factory), factoryName) == 0)
            fn(element);
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
}

GstElement *findByFactory(GstElement *bin, const char *factoryName)
{
    GstElement *found = nullptr;
    forEachElement(bin, factoryName, [&](GstElement *element) {
        if (!found)
            found = GST_ELEMENT(gst_object_ref(element));
    });
    return found;
}

void forEachSinkPad(GstElement *bin, const char *factoryName, const std::function<void(GstPad *)> &fn)
{
    forEachElement(bin, factoryName, [&](GstElement *element) {
        GstIterator *pads = gst_element_iterate_sink_pads(element);
        GValue pad = G_VALUE_INIT;
        while (gst_iterator_next(pads, &pad) == GST_ITERATOR_OK) {
            fn(GST_PAD(g_value_get_object(&pad)));
            g_value_reset(&pad);
        }
        g_value_unset(&pad);
        gst_iterator_free(pads);
    });
}

void trackLiveObject(gpointer object)
{
    // Counts calls, not distinct objects: tracking one object twice adds two and later removes
    // two.
    ++g_live;
    g_object_weak_ref(G_OBJECT(object), onFinalised, nullptr);
}

int liveObjectCount()
{
    return g_live.load();
}

void teardownPipelineLater(GstElement *pipeline, int lingerMs, std::function<void(GstElement *)> farewell)
{
    {
        std::lock_guard lock(g_teardownMutex);
        // Raised before the thread exists, so a wait that starts right after this call already
        // sees the teardown.
        ++g_teardowns;
    }
    std::thread([pipeline, lingerMs, farewell = std::move(farewell)] {
        if (lingerMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(lingerMs));
        // The pause lets what the farewell sent leave before the pipeline stops; with a linger of
        // 200 ms the flush comes after 250 ms at the earliest.
        if (farewell) {
            farewell(pipeline);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        flushSctpInputs(pipeline);
        gst_element_set_state(pipeline, GST_STATE_NULL);
        // Drops the reference the caller handed over, before the count goes down, so a completed
        // wait means the worker no longer holds the pipeline.
        gst_object_unref(pipeline);
        std::lock_guard lock(g_teardownMutex);
        --g_teardowns;
        g_teardownDone.notify_all();
    }).detach();
}

void waitForTeardowns(int timeoutMs)
{
    std::unique_lock lock(g_teardownMutex);
    // Also waits for teardowns that begin meanwhile, and returns on timeout without saying so.
    g_teardownDone.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return g_teardowns == 0; });
}

} // namespace webrtc
