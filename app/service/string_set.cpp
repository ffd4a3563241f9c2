#include "app/service/string_set.h"

#include "app/service/record_json.h"

std::optional<std::set<QString>> parseStringSet(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    return recordjson::textSet(value);
}
