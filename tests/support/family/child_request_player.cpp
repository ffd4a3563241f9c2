/*
 * Keeps the children's requests for time in the served family and plays the service's answer to
 * the parent's decision. send() puts a request into the pending list and announces it; the route
 * set up in the constructor leads to answer(), which takes it out again and calls grant() for an
 * approval with minutes. The pending list and the devices live in the service's state, while the
 * received answers are kept here.
 */
#include "tests/support/family/child_request_player.h"

#include "tests/support/family/policy_grants.h"
#include "tests/support/family/status_under_policy.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUuid>

ChildRequestPlayer::ChildRequestPlayer(FamilyServiceDouble &service, QObject *parent)
    : QObject(parent), mService(service)
{
    mService.route("POST", QStringLiteral("/v1/requests/*"), [this](const FamilyRequest &r) { return answer(r); });
}

QJsonObject ChildRequestPlayer::send(const QString &deviceId, const QString &kind, int minutes, const QString &message)
{
    const QJsonObject request{{"kind", kind},
                              {"id", QStringLiteral("req-") + QUuid::createUuid().toString(QUuid::Id128).left(12)},
                              {"device_id", deviceId},
                              {"minutes", minutes},
                              {"message", message},
                              {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
    QJsonArray pending = mService.state().pendingRequests();
    // Put in front, so the pending list runs from newest to oldest.
    pending.prepend(request);
    mService.state().setPendingRequests(pending);
    mService.realtime().push(QJsonObject{{"t", "request"}, {"request", request}});
    return request;
}

FamilyReply ChildRequestPlayer::answer(const FamilyRequest &request)
{
    const QString id = request.segment(2);
    const QJsonObject body = request.json().toObject();
    QJsonObject answer = body;
    // The id from the path replaces any "id" the body may hold. The answer is recorded ahead of
    // all checks, so refused, silent and malformed ones appear in answers() too.
    answer.insert(QStringLiteral("id"), id);
    mAnswers.append(answer);
    if (mMode == Mode::refuse)
        return FamilyReply::error(409, QStringLiteral("The request could not be answered"));
    if (mMode == Mode::silent)
        return FamilyReply::json(QJsonObject{{"ok", true}}).delayed(60000);
    // Only a real JSON boolean passes: a missing value, 1 or the text "true" gets 400, and the
    // request stays pending.
    if (!body.value(QLatin1String("approve")).isBool())
        return FamilyReply::error(400, QStringLiteral("approve must be true or false"));

    QJsonArray kept;
    QJsonObject answered;
    for (const QJsonValue &v : mService.state().pendingRequests()) {
        if (v.toObject().value(QLatin1String("id")).toString() == id)
            answered = v.toObject();
        else
            kept.append(v);
    }
    // Also the outcome of answering twice, since the first answer has already taken the request
    // off the list.
    if (answered.isEmpty())
        return FamilyReply::error(404, QStringLiteral("request not found"));
    mService.state().setPendingRequests(kept);

    // A missing or non-numeric "minutes" reads as 0, so such an approval removes the request
    // without granting anything.
    const int minutes = body.value(QLatin1String("minutes")).toInt();
    if (body.value(QLatin1String("approve")).toBool() && minutes > 0)
        grant(answered.value(QLatin1String("device_id")).toString(), answered.value(QLatin1String("kind")).toString(), minutes);
    return FamilyReply::json(QJsonObject{{"ok", true}});
}

void ChildRequestPlayer::grant(const QString &deviceId, const QString &kind, int minutes)
{
    QJsonObject device = mService.state().device(deviceId);
    // The request has already left the list at this point, so for a device that is gone the
    // approval is still acknowledged but changes nothing.
    if (device.isEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QJsonObject policy = device.value(QLatin1String("policy")).toObject();
    device.insert(QStringLiteral("policy"), kind == QLatin1String("internet") ? policyWithInternetTime(policy, minutes, now)
                                                                              : policyWithExtraTime(policy, minutes, now));
    // Uses the policy just inserted and the same moment the grant was counted from, so status and
    // policy agree. The final false leaves lock schedules out, which keeps the result independent
    // of the time of day.
    const QJsonObject status = statusUnderPolicy(device.value(QLatin1String("policy")).toObject(),
                                                 device.value(QLatin1String("status")).toObject(), now, false);
    device.insert(QStringLiteral("status"), status);
    mService.state().setDevice(device);
    mService.realtime().push(QJsonObject{{"t", "device"}, {"device", device}});
    mService.realtime().push(QJsonObject{{"t", "status"}, {"deviceId", deviceId}, {"status", status}});
}
