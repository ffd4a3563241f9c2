#include "app/service/smart_tv_record.h"

#include "app/service/record_json.h"

using namespace recordjson;

TvRecord TvRecord::fromJson(const QJsonObject &json)
{
    TvRecord tv;
    tv.id = requiredText(json, Key("id"));
    tv.label = optText(json, Key("label")).value_or(QStringLiteral("TV"));
    tv.model = optText(json, Key("model"));
    tv.deviceId = optText(json, Key("deviceId"));
    return tv;
}
