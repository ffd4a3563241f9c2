#include "app/service/record_json.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace recordjson {

namespace {

const char *typeName(QJsonValue::Type t)
{
    switch (t) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "a truth value";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a text";
    case QJsonValue::Array: return "a list";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Undefined: break;
    }
    return "nothing";
}

template <typename T>
T clampWhole(double d)
{
    if (std::isnan(d))
        return 0;
    const double t = std::trunc(d);
    if (t <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (t >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(t);
}

// Digits at s[pos..pos+n) as a number, or -1.
int digits(QStringView s, qsizetype pos, int n)
{
    if (pos + n > s.size())
        return -1;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = s[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The form the service writes, "yyyy-MM-ddTHH:mm:ss[.f...](Z|±HH:MM)", read
// without QDateTime's general parser. Any other form gives an invalid value
// and is left to the general parser.
QDateTime parseCommonIso(QStringView s)
{
    if (s.size() < 20 || s[4] != u'-' || s[7] != u'-' || (s[10] != u'T' && s[10] != u't' && s[10] != u' ')
        || s[13] != u':' || s[16] != u':')
        return {};
    const int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
    const int h = digits(s, 11, 2), mi = digits(s, 14, 2), sec = digits(s, 17, 2);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || sec < 0)
        return {};
    qsizetype pos = 19;
    int ms = 0;
    if (pos < s.size() && (s[pos] == u'.' || s[pos] == u',')) {
        ++pos;
        int scale = 100;
        const qsizetype start = pos;
        while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
            ms += (s[pos].unicode() - u'0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start)
            return {};
    }
    int offsetSec = 0;
    if (pos + 1 == s.size() && (s[pos] == u'Z' || s[pos] == u'z')) {
        // UTC
    } else if (pos + 6 == s.size() && (s[pos] == u'+' || s[pos] == u'-') && s[pos + 3] == u':') {
        // An offset is at most 23:59 away from UTC, as QDateTime's own
        // reader also requires; "+99:99" is no offset at all.
        const int oh = digits(s, pos + 1, 2), om = digits(s, pos + 4, 2);
        if (oh < 0 || om < 0 || oh > 23 || om > 59)
            return {};
        offsetSec = (oh * 60 + om) * 60 * (s[pos] == u'-' ? -1 : 1);
    } else {
        return {};
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid())
        return {};
    QDateTime utc(date, time, Qt::UTC);
    return offsetSec ? utc.addSecs(-offsetSec) : utc;
}

} // namespace

void throwType(Key key, const char *expected)
{
    throw RecordTypeError(QStringLiteral("Unexpected JSON type for \"%1\": expected %2")
                              .arg(key, QLatin1StringView(expected)));
}

void throwMissing(Key key)
{
    throw RecordTypeError(QStringLiteral("Missing JSON member \"%1\"").arg(key));
}

bool present(QJsonValue::Type actual, QJsonValue::Type type, Key key)
{
    if (actual == type)
        return true;
    if (isAbsent(actual))
        return false;
    throwType(key, typeName(type));
}

int wholeInt(double d) { return clampWhole<int>(d); }
qint64 wholeInt64(double d) { return clampWhole<qint64>(d); }

QString chatText(QString text)
{
    if (text.size() <= maxChatText)
        return text;
    qsizetype keep = maxChatText;
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    text.truncate(keep);
    text.append(u'…');
    return text;
}

std::optional<int> wholeCount(double d)
{
    const double t = std::trunc(d);
    if (!(t >= 0) || t > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(t);
}

QString numberText(double d)
{
    if (std::trunc(d) == d && std::abs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString compactText(const QJsonArray &a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

QString compactText(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QDateTime parseIsoTime(QStringView text)
{
    QDateTime t = parseCommonIso(text);
    if (t.isValid())
        return t;
    t = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    return t.isValid() ? t.toUTC() : QDateTime();
}

QDateTime epoch()
{
    return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
}

QString timeToText(const QDateTime &t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

QJsonArray toArray(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

QJsonArray toArray(const std::set<QString> &set)
{
    QJsonArray a;
    for (const QString &s : set)
        a.append(s);
    return a;
}

QJsonArray toArray(const std::set<int> &set)
{
    QJsonArray a;
    for (int n : set)
        a.append(n);
    return a;
}

} // namespace recordjson
