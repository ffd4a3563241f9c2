#include "app/service/string_int_map.h"

#include "app/service/json_reader.h"
#include "app/service/record_json.h"

namespace {

template <typename Value>
QMap<QString, int> parseStringIntMapImpl(const Value &value)
{
    QMap<QString, int> out;
    if (!value.isObject())
        return out;
    const auto o = value.toObject();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        const auto v = it.value();
        if (!v.isDouble())
            throw RecordTypeError(QStringLiteral("Unexpected JSON type for \"%1\": expected a number").arg(it.key()));
        // Minutes and counts are never negative nor beyond an int: such an
        // entry means nothing and is left out, as a member that is not there.
        if (const auto n = recordjson::wholeCount(v.toDouble()))
            out.insert(it.key(), *n);
    }
    return out;
}

} // namespace

QMap<QString, int> parseStringIntMap(const QJsonValue &value)
{
    return parseStringIntMapImpl(value);
}

QMap<QString, int> parseStringIntMap(const FlatJsonValue &value)
{
    return parseStringIntMapImpl(value);
}

QJsonObject stringIntMapToJson(const QMap<QString, int> &map)
{
    QJsonObject o;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        o.insert(it.key(), it.value());
    return o;
}
