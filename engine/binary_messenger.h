#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Answers one message. An empty reply means that nobody implements what
// was asked. A reply that is dropped without being called answers empty.
using BinaryReply = std::function<void(const QByteArray &reply)>;
using BinaryMessageHandler = std::function<void(const QByteArray &message, BinaryReply reply)>;

// Named channels of bytes between the application and the host. Messages
// and replies are delivered on the event loop, never inside the caller's
// own call; each side owns the bytes it holds.
class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;

    virtual void send(const QString &channel, const QByteArray &message, BinaryReply onReply = {}) = 0;
    // Replaces the channel's handler; an empty handler removes it.
    virtual void setMessageHandler(const QString &channel, BinaryMessageHandler handler) = 0;
    virtual bool hasMessageHandler(const QString &channel) const = 0;
};
