#include "app/service/child_request.h"

#include "app/service/record_json.h"

using namespace recordjson;
using L1 = QLatin1StringView;

ChildRequest ChildRequest::fromJson(const QJsonObject &json)
{
    ChildRequest r;
    if (auto kind = optText(json, L1("kind")))
        r.kind = std::move(*kind);
    r.id = requiredText(json, L1("id"));
    r.deviceId = requiredText(json, L1("device_id"));
    r.minutes = wholeInt(requiredReal(json, L1("minutes")));
    r.message = textOr(json, L1("message"));
    r.createdAt = optTime(json, L1("created_at")).value_or(QDateTime::currentDateTimeUtc());
    return r;
}

ChildRequest parseChildRequest(const QJsonObject &json)
{
    return ChildRequest::fromJson(json);
}
