/*
 * Fetches and sends chat messages for groups and for single devices. Each method makes one
 * callRoute() call and parses its reply inside readReply(), under the same route. Histories go
 * through readHistory() and sends through replyObject(). Group calls can carry a family query;
 * device calls have none.
 */
#include "app/service/api/chat_api.h"

#include "app/service/api/route_call.h"
#include "app/service/record_json.h"

#include <QJsonArray>

// nullopt means no query at all, while an empty family text still gives a query with an empty
// value.
std::optional<ServiceQuery> familyQuery(const std::optional<QString> &family)
{
    if (!family)
        return std::nullopt;
    return ServiceQuery{{QString::fromLatin1("family"), *family}};
}

namespace {

// A history reply: a list of message objects, or an object holding it as
// "messages".
template <typename Message, typename Parse>
QList<Message> readHistory(const std::optional<QJsonValue> &reply, ServiceRoute route, Parse parse)
{
    QJsonArray items;
    // An absent reply takes the else branch as well, so replyObject() deals with it.
    if (reply && reply->isArray())
        items = reply->toArray();
    else
        items = recordjson::listOrEmpty(replyObject(reply, route), recordjson::Key("messages"));
    // The item check sits inside the callback, so its error passes through readReply() with the
    // route. One item that isn't an object ends the read, with no partial list returned.
    return readReply(route, [&] {
        QList<Message> out;
        for (const QJsonValue &item : items) {
            if (!item.isObject())
                recordjson::throwType(recordjson::Key("messages"), "a list of objects");
            out.append(parse(item.toObject()));
        }
        return out;
    });
}

QJsonObject textBody(const QString &text)
{
    return QJsonObject{{QLatin1String("text"), text}};
}

} // namespace

// The texts are taken by value so the coroutine owns them; references could dangle once it has
// suspended.
QCoro::Task<QList<ChatMessage>> ChatApi::groupHistory(QString groupId, std::optional<QString> family) const
{
    constexpr ServiceRoute route = ServiceRoute::groupChat;
    std::optional<ServiceQuery> query = familyQuery(family);
    const auto reply = co_await callRoute(mClient, route, groupId, std::nullopt, std::move(query));
    co_return readHistory<ChatMessage>(reply, route, parseChatMessage);
}

QCoro::Task<ChatMessage> ChatApi::sendToGroup(QString groupId, QString text, std::optional<QString> family) const
{
    constexpr ServiceRoute route = ServiceRoute::groupChatSend;
    std::optional<QJsonValue> body = textBody(text);
    std::optional<ServiceQuery> query = familyQuery(family);
    const auto reply = co_await callRoute(mClient, route, groupId, std::move(body), std::move(query));
    // A send expects one object, and the caller gets the message parsed from the reply, not one
    // built from the text it passed in.
    const QJsonObject o = replyObject(reply, route);
    co_return readReply(route, [&] { return parseChatMessage(o); });
}

QCoro::Task<QList<DeviceChatMessage>> ChatApi::deviceHistory(QString deviceId) const
{
    constexpr ServiceRoute route = ServiceRoute::deviceChat;
    const auto reply = co_await callRoute(mClient, route, deviceId);
    co_return readHistory<DeviceChatMessage>(reply, route, parseDeviceChatMessage);
}

QCoro::Task<DeviceChatMessage> ChatApi::sendToDevice(QString deviceId, QString text) const
{
    constexpr ServiceRoute route = ServiceRoute::deviceChatSend;
    std::optional<QJsonValue> body = textBody(text);
    const auto reply = co_await callRoute(mClient, route, deviceId, std::move(body));
    const QJsonObject o = replyObject(reply, route);
    co_return readReply(route, [&] { return parseDeviceChatMessage(o); });
}
