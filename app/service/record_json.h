#pragma once

#include "app/service/record_error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QStringList>

#include <concepts>
#include <functional>
#include <optional>
#include <set>

// Lenient readers and small writers shared by the service records. A
// missing or null member counts as absent; a present member of the wrong
// JSON type raises RecordTypeError. Keys are Latin-1 literals so that
// lookups allocate nothing.
namespace recordjson {

using Key = QLatin1StringView;

// The readers below take QJsonValue / QJsonObject / QJsonArray, or any
// types that read like them (FlatJsonValue & co. of json_reader.h), so that
// a record has one reader for both.
template <typename V>
concept JsonValueLike = requires(const V &v) {
    { v.type() } -> std::same_as<QJsonValue::Type>;
    v.toString();
    v.toObject();
    v.toArray();
};
template <typename O>
concept JsonObjectLike = requires(const O &o, Key key) {
    { o.value(key) } -> JsonValueLike;
    o.constBegin();
};

[[noreturn]] void throwType(Key key, const char *expected);
[[noreturn]] void throwMissing(Key key);

inline bool isAbsent(QJsonValue::Type t)
{
    return t == QJsonValue::Undefined || t == QJsonValue::Null;
}
template <JsonValueLike V>
bool isAbsent(const V &v)
{
    return isAbsent(v.type());
}
// True when the value has `type`, false when it is absent; a type error otherwise.
bool present(QJsonValue::Type actual, QJsonValue::Type type, Key key);

// A JSON number as a whole number: the fraction is dropped and values
// beyond the range of the result type are clamped.
int wholeInt(double d);
qint64 wholeInt64(double d);
// Minutes or counts: the whole part of `d` when it is 0 to 2147483647;
// none for a negative number, one too large for an int, or NaN.
std::optional<int> wholeCount(double d);

// Texts.
template <JsonValueLike V>
std::optional<QString> optText(const V &v, Key key)
{
    return present(v.type(), QJsonValue::String, key) ? std::optional<QString>(v.toString()) : std::nullopt;
}
template <JsonObjectLike O>
std::optional<QString> optText(const O &o, Key key)
{
    return optText(o.value(key), key);
}
template <JsonObjectLike O>
QString textOr(const O &o, Key key, const QString &fallback = {})
{
    auto t = optText(o.value(key), key);
    return t ? std::move(*t) : fallback;
}
template <JsonObjectLike O>
QString requiredText(const O &o, Key key)
{
    auto t = optText(o.value(key), key);
    if (!t)
        throwMissing(key);
    return std::move(*t);
}

// Chat texts: at most maxChatText UTF-16 units are kept, the same as the
// chat inputs let anyone type; a longer text is cut on a character boundary
// and ends with "…" to show that it was cut.
inline constexpr qsizetype maxChatText = 1000;
QString chatText(QString text);

// Numbers.
template <JsonValueLike V>
std::optional<int> optInt(const V &v, Key key)
{
    return present(v.type(), QJsonValue::Double, key) ? std::optional<int>(wholeInt(v.toDouble())) : std::nullopt;
}
template <JsonObjectLike O>
std::optional<int> optInt(const O &o, Key key)
{
    return optInt(o.value(key), key);
}
template <JsonObjectLike O>
int intOr(const O &o, Key key, int fallback)
{
    return optInt(o, key).value_or(fallback);
}
// Minutes or counts: a negative number or one beyond an int is nothing a
// device can mean and reads as none, as a missing member does.
template <JsonObjectLike O>
std::optional<int> optCount(const O &o, Key key)
{
    const auto v = o.value(key);
    return present(v.type(), QJsonValue::Double, key) ? wholeCount(v.toDouble()) : std::nullopt;
}
template <JsonObjectLike O>
std::optional<double> optReal(const O &o, Key key)
{
    const auto v = o.value(key);
    return present(v.type(), QJsonValue::Double, key) ? std::optional<double>(v.toDouble()) : std::nullopt;
}
template <JsonObjectLike O>
double requiredReal(const O &o, Key key)
{
    const auto d = optReal(o, key);
    if (!d)
        throwMissing(key);
    return *d;
}

// Truth values.
template <JsonValueLike V>
std::optional<bool> optBool(const V &v, Key key)
{
    return present(v.type(), QJsonValue::Bool, key) ? std::optional<bool>(v.toBool()) : std::nullopt;
}
template <JsonObjectLike O>
std::optional<bool> optBool(const O &o, Key key)
{
    return optBool(o.value(key), key);
}
template <JsonObjectLike O>
bool boolOr(const O &o, Key key, bool fallback)
{
    return optBool(o, key).value_or(fallback);
}
// True only for the JSON value true; anything else, of any type, is false.
template <JsonObjectLike O>
bool isTrue(const O &o, Key key)
{
    return o.value(key).toBool(false);
}

// Objects: none when absent, the object when it is one, else a type error.
template <JsonValueLike V>
auto optObject(const V &v, Key key) -> std::optional<decltype(v.toObject())>
{
    if (present(v.type(), QJsonValue::Object, key))
        return v.toObject();
    return std::nullopt;
}
template <JsonObjectLike O>
auto optObject(const O &o, Key key)
{
    return optObject(o.value(key), key);
}
// Lists: an empty list when absent, the list when it is one, else a type error.
// The list is const so that a range-for over the call reads the list it
// shares with the document: a non-const QJsonArray's begin() makes its own
// copy first.
template <JsonValueLike V>
auto listOrEmpty(const V &v, Key key) -> const decltype(v.toArray())
{
    if (present(v.type(), QJsonValue::Array, key))
        return v.toArray();
    return {};
}
template <JsonObjectLike O>
auto listOrEmpty(const O &o, Key key)
{
    return listOrEmpty(o.value(key), key);
}

// A member kept as JSON, as a Qt value (json_reader.h converts its own).
inline const QJsonValue &toQJson(const QJsonValue &v) { return v; }
inline const QJsonObject &toQJson(const QJsonObject &o) { return o; }
inline const QJsonArray &toQJson(const QJsonArray &a) { return a; }

// A number in its shortest form; a list or an object as compact JSON.
QString numberText(double d);
QString compactText(const QJsonArray &a);
QString compactText(const QJsonObject &o);

// Any JSON value written as text: texts as they are, numbers in their
// shortest form, truth values as "true"/"false", null as "null", lists and
// objects as compact JSON.
template <JsonValueLike V>
QString valueToText(const V &v)
{
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Double: return numberText(v.toDouble());
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QStringLiteral("null");
    case QJsonValue::Array: return compactText(toQJson(v.toArray()));
    case QJsonValue::Object: return compactText(toQJson(v.toObject()));
    }
    return {};
}
// Every item turned into text when the value is a list; empty otherwise.
template <JsonValueLike V>
QStringList textList(const V &v)
{
    QStringList out;
    if (!v.isArray())
        return out;
    const auto a = v.toArray();
    out.reserve(a.size());
    for (const auto item : a)
        out.append(valueToText(item));
    return out;
}
template <JsonValueLike V>
std::set<QString> textSet(const V &v)
{
    std::set<QString> out;
    if (!v.isArray())
        return out;
    const auto a = v.toArray();
    for (const auto item : a)
        out.insert(valueToText(item));
    return out;
}
// Only the items that are texts.
template <typename A>
QStringList textItems(const A &a)
{
    QStringList out;
    out.reserve(a.size());
    for (const auto item : a) {
        if (item.isString())
            out.append(item.toString());
    }
    return out;
}

// Times: ISO-8601 texts. A text that does not parse gives an invalid
// QDateTime; a value that is not a text (and not absent) is a type error.
QDateTime parseIsoTime(QStringView text);
template <JsonValueLike V>
std::optional<QDateTime> optTime(const V &v, Key key)
{
    const auto text = optText(v, key);
    if (!text)
        return std::nullopt;
    QDateTime t = parseIsoTime(*text);
    if (!t.isValid())
        return std::nullopt;
    return t;
}
template <JsonObjectLike O>
std::optional<QDateTime> optTime(const O &o, Key key)
{
    return optTime(o.value(key), key);
}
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
