/*
 * Converts an access scope from and to JSON. Reading passes both lists through uniqueTexts(),
 * which drops repeats; writing puts them out as they stand. The two free functions just forward to
 * the struct's methods.
 */
#include "app/service/access_scope.h"

#include "app/service/record_json.h"

using namespace recordjson;
using L1 = QLatin1StringView;

namespace {

QStringList uniqueTexts(const QJsonObject &o, Key key)
{
    QStringList out;
    for (const QJsonValue &item : listOrEmpty(o, key)) {
        // One item of another type fails the whole read instead of being skipped.
        if (!item.isString())
            throwType(key, "a list of texts");
        QString text = item.toString();
        // The first occurrence keeps its place: "a", "b", "a" gives "a", "b".
        if (!out.contains(text))
            out.append(std::move(text));
    }
    return out;
}

} // namespace

std::optional<AccessScope> AccessScope::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    return AccessScope{uniqueTexts(o, L1("children")), uniqueTexts(o, L1("devices"))};
}

QJsonObject AccessScope::toJson() const
{
    // Both keys are written even when their lists are empty.
    return QJsonObject{{L1("children"), toArray(children)}, {L1("devices"), toArray(devices)}};
}

std::optional<AccessScope> parseAccessScope(const QJsonValue &value)
{
    return AccessScope::fromJson(value);
}

QJsonObject accessScopeToJson(const AccessScope &scope)
{
    return scope.toJson();
}
