#include "app/service/string_int_map.h"

#include "app/service/record_json.h"

QMap<QString, int> parseStringIntMap(const QJsonValue &value)
{
    QMap<QString, int> out;
    if (!value.isObject())
        return out;
    const QJsonObject o = value.toObject();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        const QJsonValue v = it.value();
        if (!v.isDouble())
            throw RecordTypeError(QStringLiteral("Unexpected JSON type for \"%1\": expected a number").arg(it.key()));
        out.insert(it.key(), recordjson::wholeInt(v.toDouble()));
    }
    return out;
}

QJsonObject stringIntMapToJson(const QMap<QString, int> &map)
{
    QJsonObject o;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        o.insert(it.key(), it.value());
    return o;
}
