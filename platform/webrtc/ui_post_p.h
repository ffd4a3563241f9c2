#pragma once

#include <QObject>
#include <functional>
#include <mutex>

namespace webrtc {

// Hands work from GStreamer's threads to the Qt event loop: each posted
// function runs later, queued, on the thread of the context object. Once
// detached (the owner is closing or gone) posts are dropped, so a callback
// that races with teardown never reaches a destroyed object.
class UiPost {
public:
    explicit UiPost(QObject *context) : m_context(context) { }

    void post(std::function<void()> fn)
    {
        std::lock_guard lock(m_mutex);
        if (m_context)
            QMetaObject::invokeMethod(m_context, std::move(fn), Qt::QueuedConnection);
    }

    void detach()
    {
        std::lock_guard lock(m_mutex);
        m_context = nullptr;
    }

private:
    std::mutex m_mutex;
    QObject *m_context;
};

} // namespace webrtc
