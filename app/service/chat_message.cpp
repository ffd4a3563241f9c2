#include "app/service/chat_message.h"

#include "app/service/record_json.h"

using namespace recordjson;

ChatMessage parseChatMessage(const QJsonObject &json)
{
    ChatMessage m;
    const QJsonValue id = json.value(Key("id"));
    if (!id.isDouble())
        throwType(Key("id"), "a number");
    m.id = wholeInt64(id.toDouble());
    m.groupId = textOr(json, Key("groupId"));
    const QJsonValue from = json.value(Key("from"));
    m.fromChild = from.isString() && from.toString() == QLatin1String("child");
    m.uid = optText(json, Key("uid"));
    optText(json, Key("deviceId")); // checked, not kept
    m.by = textOr(json, Key("by"));
    m.text = chatText(textOr(json, Key("text")));
    // An unreadable time text reads as missing.
    const std::optional<QDateTime> at = optTime(json, Key("at"));
    m.at = at ? at->toLocalTime() : QDateTime::currentDateTime();
    return m;
}
