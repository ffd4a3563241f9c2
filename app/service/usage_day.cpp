#include "app/service/usage_day.h"

#include "app/service/record_error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Fractions are cut towards zero.
int wholeNumber(const QJsonValue &value)
{
    return int(std::trunc(value.toDouble()));
}

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        return d == std::trunc(d) && std::abs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    default:
        return QString();
    }
}

QMap<QString, int> readNumberMap(const QJsonValue &value, const char *member)
{
    QMap<QString, int> map;
    if (!value.isObject())
        return map;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isDouble())
            throw RecordTypeError(QStringLiteral("%1.%2 is not a number").arg(QLatin1String(member), it.key()));
        map.insert(it.key(), wholeNumber(it.value()));
    }
    return map;
}

bool absent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

const QSet<QString> &twoLevelSuffixes()
{
    static const QSet<QString> suffixes{
        "com.vn", "net.vn", "org.vn", "edu.vn", "gov.vn", "info.vn", "biz.vn", "name.vn", "pro.vn",
        "health.vn", "ac.vn", "co.uk", "org.uk", "ac.uk", "com.au", "net.au", "co.jp", "ne.jp",
        "or.jp", "co.kr", "or.kr", "com.cn", "net.cn", "com.sg", "com.my", "co.th", "in.th",
        "com.tw", "com.hk", "co.id", "com.br", "co.in", "com.tr", "com.ph"};
    return suffixes;
}

} // namespace

UsageDay emptyUsageDay(const QString &day)
{
    UsageDay empty;
    empty.day = day;
    return empty;
}

UsageDay parseUsageDay(const QString &dayKey, const QJsonObject &json)
{
    UsageDay day;
    day.day = dayKey;

    const QJsonValue total = json.value(QLatin1String("totalMin"));
    if (total.isDouble())
        day.totalMin = wholeNumber(total);
    else if (!absent(total))
        throw RecordTypeError(QStringLiteral("totalMin is not a number"));

    day.apps = readNumberMap(json.value(QLatin1String("apps")), "apps");
    day.domains = readNumberMap(json.value(QLatin1String("domains")), "domains");

    const QJsonValue visits = json.value(QLatin1String("visits"));
    if (visits.isObject()) {
        const QJsonObject object = visits.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            QList<int> times;
            if (it.value().isArray()) {
                const QJsonArray array = it.value().toArray();
                times.reserve(array.size());
                for (const QJsonValue &time : array) {
                    if (!time.isDouble())
                        throw RecordTypeError(QStringLiteral("visits.%1 holds a non-number").arg(it.key()));
                    times.append(wholeNumber(time));
                }
            } else if (!it.value().isNull()) {
                throw RecordTypeError(QStringLiteral("visits.%1 is not a list").arg(it.key()));
            }
            day.visits.insert(it.key(), times);
        }
    } else if (!absent(visits)) {
        throw RecordTypeError(QStringLiteral("visits is not an object"));
    }

    const QJsonValue appHours = json.value(QLatin1String("appHours"));
    if (appHours.isObject()) {
        const QJsonObject object = appHours.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.value().isObject())
                continue;
            QMap<int, int> hours;
            const QJsonObject inner = it.value().toObject();
            for (auto h = inner.begin(); h != inner.end(); ++h) {
                bool ok = false;
                const int hour = h.key().toInt(&ok);
                if (!ok || hour < 0 || hour > 23 || !h.value().isDouble())
                    continue;
                hours.insert(hour, wholeNumber(h.value()));
            }
            day.appHours.insert(it.key(), hours);
        }
    }

    const QJsonValue browsed = json.value(QLatin1String("browsed"));
    if (browsed.isArray()) {
        for (const QJsonValue &site : browsed.toArray())
            day.browsed.insert(textForm(site));
    } else if (!absent(browsed)) {
        throw RecordTypeError(QStringLiteral("browsed is not a list"));
    }

    const QJsonValue hourMin = json.value(QLatin1String("hourMin"));
    if (hourMin.isArray() && hourMin.toArray().size() == 24) {
        const QJsonArray array = hourMin.toArray();
        for (int i = 0; i < 24; ++i)
            day.hourMin[i] = array.at(i).isDouble() ? wholeNumber(array.at(i)) : 0;
    }
    return day;
}

QMap<QString, QList<int>> trimmedVisits(const UsageDay &day)
{
    qsizetype count = 0;
    for (const QList<int> &times : day.visits)
        count += times.size();
    if (count <= 8000 || day.browsed.isEmpty())
        return day.visits;
    QMap<QString, QList<int>> kept;
    for (auto it = day.visits.begin(); it != day.visits.end(); ++it) {
        if (day.browsed.contains(registrableDomain(it.key())))
            kept.insert(it.key(), it.value());
    }
    return kept;
}

QJsonObject usageDayToJson(const UsageDay &day)
{
    QJsonObject json;
    json.insert(QStringLiteral("totalMin"), day.totalMin);
    QJsonObject apps;
    for (auto it = day.apps.begin(); it != day.apps.end(); ++it)
        apps.insert(it.key(), it.value());
    json.insert(QStringLiteral("apps"), apps);
    QJsonObject domains;
    for (auto it = day.domains.begin(); it != day.domains.end(); ++it)
        domains.insert(it.key(), it.value());
    json.insert(QStringLiteral("domains"), domains);
    if (!day.visits.isEmpty()) {
        QJsonObject visits;
        const auto kept = trimmedVisits(day);
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            QJsonArray times;
            for (int t : it.value())
                times.append(t);
            visits.insert(it.key(), times);
        }
        json.insert(QStringLiteral("visits"), visits);
    }
    if (!day.appHours.isEmpty()) {
        QJsonObject appHours;
        for (auto it = day.appHours.begin(); it != day.appHours.end(); ++it) {
            QJsonObject hours;
            for (auto h = it.value().begin(); h != it.value().end(); ++h)
                hours.insert(QString::number(h.key()), h.value());
            appHours.insert(it.key(), hours);
        }
        json.insert(QStringLiteral("appHours"), appHours);
    }
    if (std::any_of(day.hourMin.begin(), day.hourMin.end(), [](int m) { return m > 0; })) {
        QJsonArray hours;
        for (int m : day.hourMin)
            hours.append(m);
        json.insert(QStringLiteral("hourMin"), hours);
    }
    if (!day.browsed.isEmpty()) {
        QStringList sites(day.browsed.begin(), day.browsed.end());
        sites.sort();
        json.insert(QStringLiteral("browsed"), QJsonArray::fromStringList(sites));
    }
    return json;
}

bool hasHourData(const UsageDay &day)
{
    return !day.appHours.isEmpty() || std::any_of(day.hourMin.begin(), day.hourMin.end(), [](int m) { return m > 0; });
}

QString registrableDomain(const QString &host)
{
    QString text = host.trimmed().toLower();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // The last three labels at most, found from the end without splitting.
    const qsizetype last = text.lastIndexOf(QLatin1Char('.'));
    if (last < 0)
        return text;
    const qsizetype second = text.lastIndexOf(QLatin1Char('.'), last - 1);
    if (second < 0)
        return text; // two labels
    const QString last2 = text.mid(second + 1);
    if (!twoLevelSuffixes().contains(last2))
        return last2;
    const qsizetype third = second == 0 ? -1 : text.lastIndexOf(QLatin1Char('.'), second - 1);
    return text.mid(third + 1);
}

QSet<QString> readTextSet(const QJsonValue &value)
{
    QSet<QString> set;
    if (absent(value))
        return set;
    if (!value.isArray())
        throw RecordTypeError(QStringLiteral("not a list"));
    for (const QJsonValue &item : value.toArray())
        set.insert(textForm(item));
    return set;
}

ActivityDays parseActivityDays(const QJsonValue &reply)
{
    if (!reply.isObject())
        throw RecordTypeError(QStringLiteral("the days reply is not an object"));
    const QJsonObject object = reply.toObject();
    ActivityDays days;
    for (const QString &stamp : readTextSet(object.value(QLatin1String("shots")))) {
        const QDateTime utc = QDateTime::fromString(stamp + QStringLiteral(":00:00Z"), Qt::ISODate);
        if (!utc.isValid())
            continue;
        days.shotDays.insert(utc.toLocalTime().date().toString(Qt::ISODate));
    }
    days.usageDays = readTextSet(object.value(QLatin1String("usage")));
    return days;
}

bool isImplausibleIosMinutes(const QList<int> &values)
{
    if (values.size() < 2 || values.first() < 360)
        return false;
    return std::all_of(values.begin(), values.end(), [&](int v) { return v == values.first(); });
}
