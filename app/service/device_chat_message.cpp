#include "app/service/device_chat_message.h"

#include "app/service/record_json.h"

using namespace recordjson;
using L1 = QLatin1StringView;

DeviceChatMessage DeviceChatMessage::fromJson(const QJsonObject &json)
{
    DeviceChatMessage m;
    m.id = wholeInt64(requiredReal(json, L1("id")));
    m.deviceId = textOr(json, L1("deviceId"));
    const QJsonValue from = json.value(L1("from"));
    m.fromChild = from.isString() && from.toString() == L1("child");
    m.by = optText(json, L1("by"));
    m.text = chatText(textOr(json, L1("text")));
    const auto at = optTime(json, L1("at"));
    m.at = at ? at->toLocalTime() : QDateTime::currentDateTime();
    return m;
}

DeviceChatMessage parseDeviceChatMessage(const QJsonObject &json)
{
    return DeviceChatMessage::fromJson(json);
}
