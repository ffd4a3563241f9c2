#include "app/service/chat_message.h"

#include <QJsonValue>

namespace {

QString text(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toInteger());
    return {};
}

std::optional<QString> optionalText(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

} // namespace

ChatMessage parseChatMessage(const QJsonObject &json)
{
    ChatMessage m;
    m.id = text(json, "id");
    m.groupId = text(json, "groupId");
    m.fromChild = json.value(QLatin1String("fromChild")).toBool(false);
    m.uid = optionalText(json, "uid");
    m.deviceId = optionalText(json, "deviceId");
    m.by = text(json, "by");
    m.text = text(json, "text");
    m.at = QDateTime::fromString(text(json, "at"), Qt::ISODateWithMs);
    if (!m.at.isValid())
        m.at = QDateTime::currentDateTimeUtc();
    return m;
}
