#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// The usage of one device on one day, as its child program reported it.
// `day` is the service's day key (yyyy-MM-dd). An empty day has only its
// day set.
struct UsageDay {
    QString day;
    int totalMin = 0;
    QMap<QString, int> apps;               // app key -> minutes
    QMap<QString, int> domains;            // host -> the service's number for it
    QMap<QString, QList<int>> visits;      // host -> minutes since local midnight
    QMap<QString, QMap<int, int>> appHours; // app key -> hour (0..23) -> minutes
    QList<int> hourMin = QList<int>(24, 0); // minutes of the whole device per hour
    QSet<QString> browsed;                 // sites opened in a browser

    bool operator==(const UsageDay &) const = default;
};

// A day with only its key.
UsageDay emptyUsageDay(const QString &day);

// Reads one day's members. A wrong-typed "totalMin", "visits" or "browsed",
// or a non-number app, domain or visit value throws RecordTypeError; bad
// hours and values of "appHours" are skipped; "hourMin" counts only with
// exactly 24 elements.
UsageDay parseUsageDay(const QString &day, const QJsonObject &json);
// Writes a day without its day key; visits above 8,000 times in all keep
// only the browsed sites' hosts.
QJsonObject usageDayToJson(const UsageDay &day);
// The visits map as usageDayToJson writes it.
QMap<QString, QList<int>> trimmedVisits(const UsageDay &day);
// True when one hour holds minutes or any app has hours.
bool hasHourData(const UsageDay &day);

// The site key of a host: lower case, one trailing dot dropped, the last
// two labels (three under a known two-level suffix such as "co.uk").
QString registrableDomain(const QString &host);

// The days of a device with screenshots (local day keys) and with usage
// (as the service lists them).
struct ActivityDays {
    QSet<QString> shotDays;
    QSet<QString> usageDays;
    bool operator==(const ActivityDays &) const = default;
};

// A list of texts as a set: null is empty, a non-text item counts by its
// text form; anything but a list or null throws RecordTypeError.
QSet<QString> readTextSet(const QJsonValue &value);
// Reads the days reply: "shots" holds UTC hour stamps (yyyy-MM-ddTHH)
// turned into local day keys, unreadable ones skipped; "usage" is taken
// as it is. Throws RecordTypeError on a reply of another form.
ActivityDays parseActivityDays(const QJsonValue &reply);

// True when an iPhone/iPad figure set cannot be real: two or more values,
// all equal to the first, of 360 minutes or more.
bool isImplausibleIosMinutes(const QList<int> &values);
