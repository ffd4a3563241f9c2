#pragma once

#include "engine/binary_messenger.h"

#include <QHash>
#include <QObject>

// The engine's messenger: each message is handed to its channel's handler
// on the next turn of the event loop, and each reply comes back the same
// way. Messages to a channel without a handler get the empty reply.
// Queued deliveries die with the messenger.
class EngineMessenger : public QObject, public BinaryMessenger {
    Q_OBJECT
public:
    explicit EngineMessenger(QObject *parent = nullptr);

    void send(const QString &channel, const QByteArray &message, BinaryReply onReply = {}) override;
    void setMessageHandler(const QString &channel, BinaryMessageHandler handler) override;
    bool hasMessageHandler(const QString &channel) const override;

private:
    void deliver(const QString &channel, const QByteArray &message, BinaryReply onReply);

    QHash<QString, BinaryMessageHandler> m_handlers;
};
