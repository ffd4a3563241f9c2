#include "tests/support/family/usage_player.h"

#include <QJsonArray>
#include <QPointer>

UsagePlayer::UsagePlayer(FamilyServiceDouble &service, QObject *parent) : QObject(parent)
{
    QPointer<UsagePlayer> self(this);
    service.route("GET", QStringLiteral("/v1/devices/*/usage"), [self](const FamilyRequest &r) {
        return self ? self->usage(r) : FamilyReply::error(410, QStringLiteral("gone"));
    });
    service.route("GET", QStringLiteral("/v1/devices/*/days"), [self](const FamilyRequest &r) {
        return self ? self->days(r) : FamilyReply::error(410, QStringLiteral("gone"));
    });
}

void UsagePlayer::setDay(const QString &deviceId, const QJsonObject &day)
{
    mDays[deviceId].insert(day.value(QLatin1String("day")).toString(), day);
}

FamilyReply UsagePlayer::faulty(const Fault &fault, FamilyReply normal)
{
    FamilyReply reply = fault.status > 0 ? FamilyReply::error(fault.status, QStringLiteral("refused"))
                        : fault.malformed ? FamilyReply::raw(200, "[{\"day\": \"2024-", "application/json")
                                          : std::move(normal);
    return reply.delayed(fault.delayMs);
}

FamilyReply UsagePlayer::usage(const FamilyRequest &request)
{
    const Query query{request.segment(2), request.queryValue(QStringLiteral("from")),
                      request.queryValue(QStringLiteral("to"))};
    mQueries.append(query);
    Fault fault = mFaults.isEmpty() ? mFromFaults.value(query.from) : mFaults.dequeue();
    QJsonArray list;
    const QMap<QString, QJsonObject> days = mDays.value(query.deviceId);
    for (auto it = days.lowerBound(query.from); it != days.end() && it.key() <= query.to; ++it)
        list.append(it.value());
    return faulty(fault, FamilyReply::json(list));
}

FamilyReply UsagePlayer::days(const FamilyRequest &request)
{
    const QString id = request.segment(2);
    mDaysQueries.append(id);
    const QJsonObject reply = mActivity.value(id, QJsonObject{{"shots", QJsonArray()}, {"usage", QJsonArray()}});
    return faulty(mDaysFault, FamilyReply::json(reply));
}
