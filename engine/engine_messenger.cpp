/*
 * Carries messages and replies over two queued calls: send posts deliver, deliver runs the
 * channel's handler, and the handler's answer is posted back through PendingReply. Both posts
 * target the messenger, so they are dropped once it is destroyed.
 */
#include "engine/engine_messenger.h"

#include <QPointer>

#include <memory>

namespace {

// One outstanding reply: answered at most once, and answered empty when
// the handler lets go of it without answering.
struct PendingReply {
    QPointer<QObject> context;
    BinaryReply onReply;
    bool answered = false;

    void answer(const QByteArray &reply)
    {
        if (answered)
            return;
        answered = true;
        if (!onReply || !context)
            return;
        QMetaObject::invokeMethod(context, [callback = std::move(onReply), reply] { callback(reply); },
                                  Qt::QueuedConnection);
    }

    // Runs when the last copy of the reply function is gone; after a real answer the flag makes it
    // do nothing.
    ~PendingReply() { answer({}); }
};

} // namespace

EngineMessenger::EngineMessenger(QObject *parent) : QObject(parent) {}

void EngineMessenger::send(const QString &channel, const QByteArray &message, BinaryReply onReply)
{
    // The handler is looked up on delivery, so one set after this call but before the loop runs
    // still gets the message.
    QMetaObject::invokeMethod(
        this, [this, channel, message, onReply = std::move(onReply)] { deliver(channel, message, onReply); },
        Qt::QueuedConnection);
}

void EngineMessenger::deliver(const QString &channel, const QByteArray &message, BinaryReply onReply)
{
    // Shared because a std::function can be copied: every copy answers this same reply.
    auto pending = std::make_shared<PendingReply>();
    pending->context = this;
    pending->onReply = std::move(onReply);
    // A copy: the handler may replace or remove itself while it runs.
    const BinaryMessageHandler handler = m_handlers.value(channel);
    if (!handler) {
        pending->answer({});
        return;
    }
    handler(message, [pending](const QByteArray &reply) { pending->answer(reply); });
}

void EngineMessenger::setMessageHandler(const QString &channel, BinaryMessageHandler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

bool EngineMessenger::hasMessageHandler(const QString &channel) const
{
    return m_handlers.contains(channel);
}
