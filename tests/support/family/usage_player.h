#pragma once

#include "tests/support/family/family_service_double.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QQueue>

// Usage reports on the family-service double.
// GET "/v1/devices/<id>/usage?from=&to=" answers the device's days (objects
// with "day") whose day key lies in the range, oldest first; GET
// "/v1/devices/<id>/days" answers the set activity object (empty lists by
// default). Each request can be delayed, refused with a status or answered
// with malformed JSON; every query is recorded.
class UsagePlayer : public QObject {
    Q_OBJECT
public:
    explicit UsagePlayer(FamilyServiceDouble &service, QObject *parent = nullptr);

    // The device's day, replacing one with the same key.
    void setDay(const QString &deviceId, const QJsonObject &day);
    void clearDays(const QString &deviceId) { mDays.remove(deviceId); }
    void setActivity(const QString &deviceId, const QJsonObject &reply) { mActivity.insert(deviceId, reply); }

    // What one request meets: a delay, then a refusal (status > 0), broken
    // JSON, or the normal answer.
    struct Fault {
        int delayMs = 0;
        int status = 0;
        bool malformed = false;
    };
    // Applied to the next usage requests in turn, then to none.
    void queueFault(const Fault &fault) { mFaults.enqueue(fault); }
    // Applied to every usage request whose "from" is the day key.
    void setFaultForFrom(const QString &from, const Fault &fault) { mFromFaults.insert(from, fault); }
    void setDaysFault(const Fault &fault) { mDaysFault = fault; }

    struct Query {
        QString deviceId;
        QString from;
        QString to;
        bool operator==(const Query &) const = default;
    };
    const QList<Query> &queries() const { return mQueries; }
    const QStringList &daysQueries() const { return mDaysQueries; }
    void clearQueries()
    {
        mQueries.clear();
        mDaysQueries.clear();
    }

private:
    FamilyReply usage(const FamilyRequest &request);
    FamilyReply days(const FamilyRequest &request);
    static FamilyReply faulty(const Fault &fault, FamilyReply normal);

    QHash<QString, QMap<QString, QJsonObject>> mDays;
    QHash<QString, QJsonObject> mActivity;
    QQueue<Fault> mFaults;
    QHash<QString, Fault> mFromFaults;
    Fault mDaysFault;
    QList<Query> mQueries;
    QStringList mDaysQueries;
};
