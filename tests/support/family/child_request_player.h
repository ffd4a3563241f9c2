#pragma once

#include "tests/support/family/family_service_double.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

// The children's requests on the family-service double. A child sends one
// with send(): it joins "pendingRequests" of the served family and goes out
// as a "request" event. POST "/v1/requests/<id>" {"approve", "minutes",
// "day"} answers one: the request leaves the family, and an approval with
// minutes (the app grants none itself when it does not know the device)
// is granted in the device's policy, pushed as a "device" event followed
// by the device's new "status".
class ChildRequestPlayer : public QObject {
    Q_OBJECT
public:
    // answer: as above; refuse: the answer is recorded and refused with 409
    // (the request stays); silent: recorded, and the reply waits a minute.
    enum class Mode { answer, refuse, silent };

    explicit ChildRequestPlayer(FamilyServiceDouble &service, QObject *parent = nullptr);
    void setMode(Mode mode) { mMode = mode; }

    // kind "time" or "internet". Returns the request as sent.
    QJsonObject send(const QString &deviceId, const QString &kind, int minutes, const QString &message);

    // The answers received, in order: the body with "id" added.
    QList<QJsonObject> answers() const { return mAnswers; }

private:
    FamilyReply answer(const FamilyRequest &request);
    void grant(const QString &deviceId, const QString &kind, int minutes);

    FamilyServiceDouble &mService;
    QList<QJsonObject> mAnswers;
    Mode mMode = Mode::answer;
};
