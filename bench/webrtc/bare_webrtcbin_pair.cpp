#include "bench/webrtc/bare_webrtcbin_pair.h"
#include "bench/bare_webrtcbin_steps.h"
#include "platform/webrtc/loopback_ice_p.h"

#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Shared {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    bool low = false;
    std::atomic<std::int64_t> received{0};
    std::int64_t total = 0;
    Clock::time_point doneAt;
    bool done = false;
    GstWebRTCDataChannel *incoming = nullptr; // the answerer's end, own reference
};

struct Peer {
    GstElement *pipeline = nullptr;
    GstElement *webrtc = nullptr;
    Peer *other = nullptr;
};

void makePeer(Peer &p)
{
    p.pipeline = gst_pipeline_new(nullptr);
    p.webrtc = gst_element_factory_make("webrtcbin", nullptr);
    g_object_set(p.webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
    gst_bin_add(GST_BIN(p.pipeline), p.webrtc);
    webrtc::addLoopbackAddress(p.webrtc);
    gst_element_set_state(p.pipeline, GST_STATE_PLAYING);
}

void onCandidate(GstElement *, guint mline, gchar *candidate, gpointer data)
{
    auto *p = static_cast<Peer *>(data);
    g_signal_emit_by_name(p->other->webrtc, "add-ice-candidate", mline, candidate);
}

using barewebrtc::apply;
using barewebrtc::describe;

void onData(GstWebRTCDataChannel *, GBytes *bytes, gpointer data)
{
    auto *s = static_cast<Shared *>(data);
    if (s->received.fetch_add(std::int64_t(g_bytes_get_size(bytes))) + std::int64_t(g_bytes_get_size(bytes)) >= s->total) {
        std::lock_guard lock(s->mutex);
        s->doneAt = Clock::now();
        s->done = true;
        s->cv.notify_all();
    }
}

void onIncoming(GstElement *, GstWebRTCDataChannel *channel, gpointer data)
{
    auto *s = static_cast<Shared *>(data);
    std::lock_guard lock(s->mutex);
    s->incoming = GST_WEBRTC_DATA_CHANNEL(gst_object_ref(channel));
    s->cv.notify_all();
}

void onOpen(GstWebRTCDataChannel *, gpointer data)
{
    auto *s = static_cast<Shared *>(data);
    std::lock_guard lock(s->mutex);
    s->open = true;
    s->cv.notify_all();
}

void onLow(GstWebRTCDataChannel *, gpointer data)
{
    auto *s = static_cast<Shared *>(data);
    std::lock_guard lock(s->mutex);
    s->low = true;
    s->cv.notify_all();
}

} // namespace

double bareWebrtcbinTransfer(std::int64_t total, std::uint64_t highMark, bool fromAnswerer)
{
    Shared shared;
    shared.total = total;
    Peer a, b;
    makePeer(a);
    makePeer(b);
    a.other = &b;
    b.other = &a;
    g_signal_connect(a.webrtc, "on-ice-candidate", G_CALLBACK(onCandidate), &a);
    g_signal_connect(b.webrtc, "on-ice-candidate", G_CALLBACK(onCandidate), &b);
    g_signal_connect(b.webrtc, "on-data-channel", G_CALLBACK(onIncoming), &shared);

    GstWebRTCDataChannel *offered = nullptr;
    g_signal_emit_by_name(a.webrtc, "create-data-channel", "bench", nullptr, &offered);
    g_signal_connect(offered, "on-open", G_CALLBACK(onOpen), &shared);

    GstWebRTCSessionDescription *offer = describe(a.webrtc, "create-offer", "offer");
    apply(b.webrtc, "set-remote-description", offer);
    apply(a.webrtc, "set-local-description", offer);
    GstWebRTCSessionDescription *answer = describe(b.webrtc, "create-answer", "answer");
    apply(a.webrtc, "set-remote-description", answer);
    apply(b.webrtc, "set-local-description", answer);
    gst_webrtc_session_description_free(offer);
    gst_webrtc_session_description_free(answer);

    double seconds = -1;
    GstWebRTCDataChannel *channel = nullptr;
    {
        std::unique_lock lock(shared.mutex);
        shared.cv.wait_for(lock, std::chrono::seconds(10), [&] { return shared.open && shared.incoming; });
        if (shared.open && shared.incoming)
            channel = fromAnswerer ? shared.incoming : offered;
    }
    if (channel) {
        g_signal_connect(channel == offered ? shared.incoming : offered, "on-message-data", G_CALLBACK(onData), &shared);
        g_signal_connect(channel, "on-buffered-amount-low", G_CALLBACK(onLow), &shared);
        g_object_set(channel, "buffered-amount-low-threshold", guint64(highMark / 2), nullptr);
        std::vector<guint32> block(64 * 1024 / 4);
        guint32 seed = 0x12345678;
        const auto start = Clock::now();
        std::int64_t sent = 0;
        while (sent < total) {
            guint64 buffered = 0;
            g_object_get(channel, "buffered-amount", &buffered, nullptr);
            if (buffered > highMark) {
                std::unique_lock lock(shared.mutex);
                shared.low = false;
                shared.cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return shared.low; });
                continue;
            }
            for (auto &w : block)
                w = seed = seed * 1664525u + 1013904223u;
            GBytes *bytes = g_bytes_new(block.data(), block.size() * 4);
            gst_webrtc_data_channel_send_data_full(channel, bytes, nullptr);
            g_bytes_unref(bytes);
            sent += std::int64_t(block.size() * 4);
        }
        std::unique_lock lock(shared.mutex);
        shared.cv.wait_for(lock, std::chrono::seconds(60), [&] { return shared.done; });
        if (shared.done)
            seconds = std::chrono::duration<double>(shared.doneAt - start).count();
    }
    for (Peer *p : {&a, &b})
        gst_element_set_state(p->pipeline, GST_STATE_NULL);
    gst_object_unref(offered);
    if (shared.incoming)
        gst_object_unref(shared.incoming);
    for (Peer *p : {&a, &b})
        gst_object_unref(p->pipeline);
    return seconds;
}

double tcpLoopbackTransfer(std::int64_t total)
{
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(server, reinterpret_cast<sockaddr *>(&addr), len);
    listen(server, 1);
    getsockname(server, reinterpret_cast<sockaddr *>(&addr), &len);
    std::thread reader([server, total] {
        const int conn = accept(server, nullptr, nullptr);
        std::vector<char> buffer(256 * 1024);
        std::int64_t got = 0;
        while (got < total) {
            const ssize_t n = read(conn, buffer.data(), buffer.size());
            if (n <= 0)
                break;
            got += n;
        }
        close(conn);
    });
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    connect(client, reinterpret_cast<sockaddr *>(&addr), len);
    std::vector<char> block(64 * 1024, 'x');
    const auto start = Clock::now();
    for (std::int64_t sent = 0; sent < total;) {
        const ssize_t n = write(client, block.data(), block.size());
        if (n <= 0)
            break;
        sent += n;
    }
    shutdown(client, SHUT_WR);
    reader.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(client);
    close(server);
    return seconds;
}
