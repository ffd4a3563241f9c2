#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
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
            QMetaObject::invokeMethod(
                m_context, [live = m_live, fn = std::move(fn)] {
                    if (live->load())
                        fn();
                },
                Qt::QueuedConnection);
    }

    // Nothing posted runs any more, not even what was already queued: a
    // result that raced a close must not arrive after it. Called on the
    // context's thread, where the queued calls run too.
    void detach()
    {
        std::lock_guard lock(m_mutex);
        m_context = nullptr;
        m_live->store(false);
    }

private:
    std::mutex m_mutex;
    QObject *m_context;
    std::shared_ptr<std::atomic<bool>> m_live = std::make_shared<std::atomic<bool>>(true);
};

} // namespace webrtc
