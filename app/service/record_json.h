#pragma once

#include "app/service/record_error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QStringList>

#include <functional>
#include <optional>
#include <set>

// Lenient readers and small writers shared by the service records. A
// missing or null member counts as absent; a present member of the wrong
// JSON type raises RecordTypeError. Keys are Latin-1 literals so that
// lookups allocate nothing.
namespace recordjson {

using Key = QLatin1StringView;

[[noreturn]] void throwType(Key key, const char *expected);
[[noreturn]] void throwMissing(Key key);

inline bool isAbsent(const QJsonValue &v)
{
    const QJsonValue::Type t = v.type();
    return t == QJsonValue::Undefined || t == QJsonValue::Null;
}

// A JSON number as a whole number: the fraction is dropped and values
// beyond the range of the result type are clamped.
int wholeInt(double d);
qint64 wholeInt64(double d);

// Texts.
std::optional<QString> optText(const QJsonValue &v, Key key);
inline std::optional<QString> optText(const QJsonObject &o, Key key) { return optText(o.value(key), key); }
inline QString textOr(const QJsonObject &o, Key key, const QString &fallback = {})
{
    auto t = optText(o.value(key), key);
    return t ? std::move(*t) : fallback;
}
QString requiredText(const QJsonObject &o, Key key);

// Numbers.
std::optional<int> optInt(const QJsonValue &v, Key key);
inline std::optional<int> optInt(const QJsonObject &o, Key key) { return optInt(o.value(key), key); }
inline int intOr(const QJsonObject &o, Key key, int fallback) { return optInt(o, key).value_or(fallback); }
// Minutes or counts: a negative number is nothing a device can mean and
// reads as none, as a missing member does.
std::optional<int> optCount(const QJsonObject &o, Key key);
std::optional<double> optReal(const QJsonObject &o, Key key);
double requiredReal(const QJsonObject &o, Key key);

// Truth values.
std::optional<bool> optBool(const QJsonValue &v, Key key);
inline std::optional<bool> optBool(const QJsonObject &o, Key key) { return optBool(o.value(key), key); }
inline bool boolOr(const QJsonObject &o, Key key, bool fallback) { return optBool(o, key).value_or(fallback); }
// True only for the JSON value true; anything else, of any type, is false.
inline bool isTrue(const QJsonObject &o, Key key) { return o.value(key).toBool(false); }

// Objects: none when absent, the object when it is one, else a type error.
std::optional<QJsonObject> optObject(const QJsonValue &v, Key key);
inline std::optional<QJsonObject> optObject(const QJsonObject &o, Key key) { return optObject(o.value(key), key); }
// Lists: an empty list when absent, the list when it is one, else a type error.
// The list is const so that a range-for over the call reads the list it
// shares with the document: a non-const QJsonArray's begin() makes its own
// copy first.
const QJsonArray listOrEmpty(const QJsonValue &v, Key key);
inline const QJsonArray listOrEmpty(const QJsonObject &o, Key key) { return listOrEmpty(o.value(key), key); }

// Any JSON value written as text: texts as they are, numbers in their
// shortest form, truth values as "true"/"false", null as "null", lists and
// objects as compact JSON.
QString valueToText(const QJsonValue &v);
// Every item turned into text when the value is a list; empty otherwise.
QStringList textList(const QJsonValue &v);
std::set<QString> textSet(const QJsonValue &v);
// Only the items that are texts.
QStringList textItems(const QJsonArray &a);

// Times: ISO-8601 texts. A text that does not parse gives an invalid
// QDateTime; a value that is not a text (and not absent) is a type error.
QDateTime parseIsoTime(QStringView text);
std::optional<QDateTime> optTime(const QJsonValue &v, Key key);
inline std::optional<QDateTime> optTime(const QJsonObject &o, Key key) { return optTime(o.value(key), key); }
QDateTime epoch();
QString timeToText(const QDateTime &t); // UTC, milliseconds, trailing "Z"
inline QJsonValue timeOrNull(const std::optional<QDateTime> &t)
{
    return t ? QJsonValue(timeToText(*t)) : QJsonValue(QJsonValue::Null);
}
inline void putTime(QJsonObject &o, Key key, const std::optional<QDateTime> &t)
{
    if (t)
        o.insert(key, timeToText(*t));
}
inline void putText(QJsonObject &o, Key key, const std::optional<QString> &t)
{
    if (t)
        o.insert(key, *t);
}
inline QJsonValue textOrNull(const std::optional<QString> &t)
{
    return t ? QJsonValue(*t) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue intOrNull(const std::optional<int> &n)
{
    return n ? QJsonValue(*n) : QJsonValue(QJsonValue::Null);
}

QJsonArray toArray(const QStringList &list);
QJsonArray toArray(const std::set<QString> &set); // ascending
QJsonArray toArray(const std::set<int> &set);     // ascending

// Each item written by its own toJson().
template <typename List>
QJsonArray toObjectArray(const List &list)
{
    QJsonArray a;
    for (const auto &item : list)
        a.append(item.toJson());
    return a;
}

// Copy-with-changes helpers: a plain change replaces the field when set; a
// producer replaces a field that may be none with what it yields.
template <typename T>
void applyChange(T &field, const std::optional<T> &change)
{
    if (change)
        field = *change;
}

template <typename T>
void applyChange(std::optional<T> &field, const std::function<std::optional<T>()> &change)
{
    if (change)
        field = change();
}

} // namespace recordjson
