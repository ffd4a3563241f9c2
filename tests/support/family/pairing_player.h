#pragma once

#include "tests/support/family/family_service_double.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// Pairing on the family-service double: POST /v1/pairing issues numbered
// eight-digit codes ("10000001", ...) valid for `validity` seconds, or the refusal the
// test sets; linkNewDevice() plays the child's device entering the code: the
// device joins the served family and a "device" event goes out on the
// realtime channel.
class PairingPlayer {
public:
    explicit PairingPlayer(FamilyServiceDouble &service, int validitySeconds = 600);

    struct Issued {
        QString childName;
        QJsonObject policy;
        QString code;
        QDateTime expiresAt; // UTC
    };
    QList<Issued> issued() const { return mIssued; }

    // The next requests are answered with this status and {"error": message}.
    void refuse(int status, const QString &message);
    void accept() { mRefusal.reset(); }
    // Forgets the issued codes and any refusal.
    void clear()
    {
        mIssued.clear();
        mRefusal.reset();
    }
    void setValiditySeconds(int seconds) { mValidity = seconds; }

    // The new device of `childName` (as the service writes it) has linked;
    // its policy is the one sent with the last code for that child. Returns
    // how many sockets got the event.
    int linkNewDevice(const QString &deviceId, const QString &deviceName, const QString &childName,
                      const QString &platform = QStringLiteral("windows"));

private:
    FamilyServiceDouble &mService;
    int mValidity;
    QList<Issued> mIssued;
    std::optional<QPair<int, QString>> mRefusal;
};
