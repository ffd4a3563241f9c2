#include "app/service/session_history_entry.h"

#include "app/service/record_json.h"

#include <QJsonArray>

using namespace recordjson;

namespace {

// Null or absent: none; a text that does not parse: none; another type: an error.
std::optional<QDateTime> lenientTime(const QJsonObject &json, Key key)
{
    const auto t = optTime(json, key);
    return t ? std::optional<QDateTime>(t->toLocalTime()) : std::nullopt;
}

} // namespace

SessionFileEntry SessionFileEntry::fromJson(const QJsonObject &json)
{
    SessionFileEntry file;
    const QJsonValue dir = json.value(QLatin1String("dir"));
    file.toChild = !(dir.isString() && dir.toString() == QLatin1String("toParent"));
    file.name = textOr(json, Key("name"));
    if (const auto size = optReal(json, Key("size")))
        file.size = wholeInt64(*size);
    return file;
}

SessionHistoryEntry SessionHistoryEntry::fromJson(const QJsonObject &json)
{
    SessionHistoryEntry entry;
    entry.id = requiredText(json, Key("id"));
    const auto name = optText(json, Key("parentName"));
    const auto email = optText(json, Key("parentEmail"));
    entry.who = name ? name : email;
    const QString started = requiredText(json, Key("startedAt"));
    const QDateTime startedAt = parseIsoTime(started);
    if (!startedAt.isValid())
        throw RecordFormatError(QStringLiteral("startedAt: not an ISO-8601 time"));
    entry.startedAt = startedAt.toLocalTime();
    entry.connectedAt = lenientTime(json, Key("connectedAt"));
    entry.endedAt = lenientTime(json, Key("endedAt"));
    optText(json, Key("endReason"));
    if (const auto kind = optText(json, Key("kind")))
        entry.kind = *kind;
    const QJsonValue files = json.value(QLatin1String("files"));
    if (files.isArray()) {
        for (const QJsonValue &item : files.toArray()) {
            if (!item.isObject())
                throw RecordTypeError(QStringLiteral("files: an entry is not an object"));
            entry.files.append(SessionFileEntry::fromJson(item.toObject()));
        }
    } else if (!isAbsent(files)) {
        throwType(Key("files"), "a list");
    }
    return entry;
}
