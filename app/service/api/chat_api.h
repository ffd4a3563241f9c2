#pragma once

#include "app/service/chat_message.h"
#include "app/service/device_chat_message.h"
#include "app/service/service_client.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The "family" query of a group request: a shared family's id, none for the
// own family.
std::optional<ServiceQuery> familyQuery(const std::optional<QString> &family);

// The chats: a family group's and the one with a child's device. Fails
// with ServiceFailure; a message that cannot be read is badReply.
class ChatApi {
public:
    explicit ChatApi(ServiceClient client) : mClient(std::move(client)) {}

    // GET groups/<id>/chat: the messages in the reply's order.
    QCoro::Task<QList<ChatMessage>> groupHistory(QString groupId, std::optional<QString> family = std::nullopt) const;
    // POST groups/<id>/chat {"text"}: the stored message.
    QCoro::Task<ChatMessage> sendToGroup(QString groupId, QString text, std::optional<QString> family = std::nullopt) const;
    // GET devices/<id>/chat.
    QCoro::Task<QList<DeviceChatMessage>> deviceHistory(QString deviceId) const;
    // POST devices/<id>/chat {"text"}: the stored message.
    QCoro::Task<DeviceChatMessage> sendToDevice(QString deviceId, QString text) const;

private:
    ServiceClient mClient;
};
