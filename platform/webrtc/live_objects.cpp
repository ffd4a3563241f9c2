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
} // namespace

void trackLiveObject(gpointer object)
{
    ++g_live;
    g_object_weak_ref(G_OBJECT(object), onFinalised, nullptr);
}

int liveObjectCount()
{
    return g_live.load();
}

void teardownPipelineLater(GstElement *pipeline)
{
    {
        std::lock_guard lock(g_teardownMutex);
        ++g_teardowns;
    }
    std::thread([pipeline] {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        std::lock_guard lock(g_teardownMutex);
        --g_teardowns;
        g_teardownDone.notify_all();
    }).detach();
}

void waitForTeardowns(int timeoutMs)
{
    std::unique_lock lock(g_teardownMutex);
    g_teardownDone.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return g_teardowns == 0; });
}

} // namespace webrtc
