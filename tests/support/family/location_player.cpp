/*
 * Plays the part of a device that is asked for its position. A locate request is answered at once,
 * while the fix follows from a timer that updates the served state and then pushes the event.
 * History requests are recorded and answered from the fixes a test has set.
 */
#include "tests/support/family/location_player.h"

#include <QJsonObject>
#include <QRandomGenerator>
#include <QPointer>
#include <QTimer>

LocationPlayer::LocationPlayer(FamilyServiceDouble &service, QObject *parent)
    : QObject(parent), mService(service)
{
    // The double keeps the handlers, so they hold a QPointer, which turns null when the player is
    // destroyed, instead of a bare pointer.
    QPointer<LocationPlayer> self(this);
    mService.route("POST", QStringLiteral("/v1/devices/*/locate"), [self](const FamilyRequest &r) {
        return self ? self->locate(r) : FamilyReply::error(410, QStringLiteral("gone"));
    });
    mService.route("GET", QStringLiteral("/v1/devices/*/locations"), [self](const FamilyRequest &r) {
        return self ? self->history(r) : FamilyReply::error(410, QStringLiteral("gone"));
    });
}

void LocationPlayer::setAnswer(Answer answer, int atOffsetSeconds, int delayMs)
{
    // A negative offset gives an old fix: -60 stamps it one minute before requestedAt.
    mAnswer = answer;
    mAtOffset = atOffsetSeconds;
    mDelayMs = delayMs;
}

FamilyReply LocationPlayer::locate(const FamilyRequest &request)
{
    // Refused requests count too.
    ++mLocates;
    if (mAnswer == Answer::refuse)
        return FamilyReply::error(500, QStringLiteral("device unreachable"));
    const QString id = request.segment(2);
    const QJsonObject status = mService.state().device(id).value(QLatin1String("status")).toObject();
    // mOnline starts as true, so the status matters only after setOnline() has unset it; a status
    // without "connected" then counts as online.
    const bool online = mOnline.value_or(status.value(QLatin1String("connected")).toBool(true));
    const QDateTime requestedAt = mRequestedAt.isValid() ? mRequestedAt : QDateTime::currentDateTimeUtc();
    if (mAnswer == Answer::report && online) {
        const QDateTime at = requestedAt.addSecs(mAtOffset);
        // Passing this as context cancels the timer if the player goes first. The device is read
        // again inside, since a test may change it during the delay.
        QTimer::singleShot(mDelayMs, this, [this, id, at] {
            QJsonObject device = mService.state().device(id);
            QJsonObject location = device.value(QLatin1String("location")).toObject();
            // A device without a latitude gets a fixed starting position.
            if (!location.contains(QLatin1String("lat"))) {
                location.insert(QStringLiteral("lat"), 21.0355);
                location.insert(QStringLiteral("lon"), 105.8542);
                location.insert(QStringLiteral("acc"), 20);
                location.insert(QStringLiteral("src"), QStringLiteral("gps"));
            }
            // With 100 metres each axis shifts by at most 0.0009 degrees. The result is stored, so
            // the next fix moves on from there.
            if (mJitterMetres > 0) {
                // About 1e-5 degrees to the metre.
                auto jitter = [this] { return (QRandomGenerator::global()->generateDouble() * 2 - 1) * mJitterMetres * 9e-6; };
                location.insert(QStringLiteral("lat"), location.value(QLatin1String("lat")).toDouble() + jitter());
                location.insert(QStringLiteral("lon"), location.value(QLatin1String("lon")).toDouble() + jitter());
            }
            location.insert(QStringLiteral("at"), at.toUTC().toString(Qt::ISODateWithMs));
            location.remove(QStringLiteral("until"));
            // With no such device nothing is stored, yet the event still goes out.
            if (!device.isEmpty()) {
                device.insert(QStringLiteral("location"), location);
                mService.state().setDevice(device);
            }
            mService.realtime().push(QJsonObject{{"t", "location"}, {"deviceId", id}, {"location", location}});
        });
    }
    return FamilyReply::json(QJsonObject{{"online", online}, {"requestedAt", requestedAt.toUTC().toString(Qt::ISODateWithMs)}});
}

FamilyReply LocationPlayer::history(const FamilyRequest &request)
{
    const Span span{request.queryValue(QStringLiteral("from")), request.queryValue(QStringLiteral("to"))};
    mSpans.append(span);
    const QDateTime from = QDateTime::fromString(span.from, Qt::ISODateWithMs);
    const QDateTime to = QDateTime::fromString(span.to, Qt::ISODateWithMs);
    QJsonArray fixes;
    for (const QJsonValue &fix : mHistory.value(request.segment(2))) {
        const QDateTime at = QDateTime::fromString(fix.toObject().value(QLatin1String("at")).toString(), Qt::ISODateWithMs);
        // The end is exclusive: from 10:00 to 11:00 includes a fix at 10:00 but not one at 11:00,
        // so adjoining spans share none. If one of the three times cannot be parsed, the fix is
        // let through.
        if (!from.isValid() || !to.isValid() || !at.isValid() || (at >= from && at < to))
            fixes.append(fix);
    }
    FamilyReply reply = mRawHistory ? FamilyReply::raw(200, *mRawHistory, "application/json") : FamilyReply::json(fixes);
    return reply.delayed(mHistoryDelayMs);
}
