/*
 * Issues pairing codes and remembers the child name and policy sent with each, so that
 * linkNewDevice() can give the new device that policy. The route handler uses the player directly,
 * so the player has to live as long as the double may serve requests.
 */
#include "tests/support/family/pairing_player.h"

#include <QJsonArray>

PairingPlayer::PairingPlayer(FamilyServiceDouble &service, int validitySeconds)
    : mService(service)
    , mValidity(validitySeconds)
{
    mService.route("POST", QStringLiteral("/v1/pairing"), [this](const FamilyRequest &request) {
        // A refused request is not recorded and uses up no code.
        if (mRefusal)
            return FamilyReply::error(mRefusal->first, mRefusal->second);
        const QJsonObject body = request.json().toObject();
        Issued issued;
        issued.childName = body.value(QLatin1String("childName")).toString();
        issued.policy = body.value(QLatin1String("policy")).toObject();
        // The number follows from the list size, so numbering starts again at 10000001 after
        // clear().
        issued.code = QString::number(10000000 + mIssued.size() + 1); // eight digits, as the service gives
        issued.expiresAt = QDateTime::currentDateTimeUtc().addSecs(mValidity);
        mIssued.append(issued);
        return FamilyReply::json(QJsonObject{{"code", issued.code}, {"expiresAt", issued.expiresAt.toString(Qt::ISODate)}});
    });
}

void PairingPlayer::refuse(int status, const QString &message)
{
    mRefusal = qMakePair(status, message);
}

int PairingPlayer::linkNewDevice(const QString &deviceId, const QString &deviceName, const QString &childName,
                                 const QString &platform)
{
    QJsonObject policy;
    // The loop runs on after a match, so the latest code wins; without a match the policy stays
    // empty.
    for (const Issued &i : std::as_const(mIssued)) {
        if (i.childName.trimmed().compare(childName.trimmed(), Qt::CaseInsensitive) == 0)
            policy = i.policy;
    }
    const QJsonObject device{
        {"id", deviceId},
        {"name", deviceName},
        {"childName", childName},
        {"platform", platform},
        {"policy", policy},
        {"status", QJsonObject{{"lastSeen", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}, {"locked", false}}},
    };
    // Stored before the push, so a client that reloads the family on the event finds the device.
    mService.state().setDevice(device);
    return mService.realtime().push(QJsonObject{{"t", "device"}, {"device", device}});
}
