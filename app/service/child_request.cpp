#include "app/service/child_request.h"

#include "app/service/json_reader.h"
#include "app/service/record_json.h"

using namespace recordjson;
using L1 = QLatin1StringView;

namespace {

template <typename Object>
ChildRequest readRequest(const Object &json)
{
    ChildRequest r;
    if (auto kind = optText(json, L1("kind")))
        r.kind = std::move(*kind);
    r.id = requiredText(json, L1("id"));
    r.deviceId = requiredText(json, L1("device_id"));
    const auto minutes = wholeCount(requiredReal(json, L1("minutes")));
    if (!minutes)
        throw RecordFormatError(QStringLiteral("Minutes out of range for \"minutes\""));
    r.minutes = *minutes;
    r.message = textOr(json, L1("message"));
    r.createdAt = optTime(json, L1("created_at")).value_or(QDateTime::currentDateTimeUtc());
    return r;
}

} // namespace

ChildRequest ChildRequest::fromJson(const QJsonObject &json)
{
    return readRequest(json);
}

ChildRequest ChildRequest::fromJson(const FlatJsonObject &json)
{
    return readRequest(json);
}

ChildRequest parseChildRequest(const QJsonObject &json)
{
    return ChildRequest::fromJson(json);
}
