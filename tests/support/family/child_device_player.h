#pragma once

#include "tests/support/family/family_service_double.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>

class ReplyHold;

// Plays the child programs of the double's devices: it answers
// POST "/v1/devices/<id>/command" and PUT "/v1/devices/<id>/policy" as the
// child program would (an acknowledgement, then the device's new status
// pushed on the realtime channel) and can be told to stay silent or to
// refuse. Policies it accepts are stored in the double's family state, and
// so is the last command ("command" of the device, "lastCommandId" of its
// status). Commands change the status as the device would: "shutdown"
// takes a computer offline, turns a phone's screen off and a TV to standby;
// "restart" goes offline and comes back after the restart delay;
// "powerOn" turns a TV on.
class ChildDevicePlayer : public QObject {
    Q_OBJECT
public:
    enum class Mode { answer, silent, refuse };

    explicit ChildDevicePlayer(FamilyServiceDouble &service, QObject *parent = nullptr);

    // Takes over the routes of one device of the family state.
    void play(const QString &deviceId);
    // Takes over the routes of every device, also of devices added later;
    // routes of one device (play) still answer first.
    void playEveryDevice();
    void setMode(Mode mode) { m_mode = mode; }
    // The refusal's status and "error" text.
    void setRefusal(int status, const QString &message);
    // How long a silent device keeps the request waiting.
    void setSilentDelayMs(int ms) { m_silentMs = ms; }
    // How long a restarting device stays offline.
    void setRestartDelayMs(int ms) { m_restartMs = ms; }
    // Whether lock schedules of the policy lock the device (off by default,
    // so that a test's outcome does not depend on the time of day).
    void setFollowSchedules(bool follow) { m_followSchedules = follow; }
    // Whether a stored policy also goes out as a "device" event, as the
    // service tells every parent app of the family (off by default).
    void setPushPolicies(bool push) { m_pushPolicies = push; }

    // While holding, each accepted policy PUT waits: the policy is stored,
    // and the reply goes out, only when releaseNext() lets the oldest one
    // go.
    void setHoldPolicyReplies(bool hold) { m_holdPolicies = hold; }
    int heldPolicyReplies() const;
    bool releaseNext();
    // Another parent's change: the device's policy replaced at the service
    // and pushed as a "device" event.
    void pushPolicyChange(const QString &deviceId, const QJsonObject &policy);

    // Commands and policies that reached it, per device, in order.
    QList<QJsonObject> commands(const QString &deviceId) const { return m_commands.value(deviceId); }
    QList<QJsonObject> policies(const QString &deviceId) const { return m_policies.value(deviceId); }
    // The status the device reports now.
    QJsonObject status(const QString &deviceId) const;

private:
    FamilyReply onCommand(const QString &deviceId, const FamilyRequest &request);
    FamilyReply onPolicy(const QString &deviceId, const FamilyRequest &request);
    // The refusal or silence the test asked for, or 404 for an unknown
    // device; none when the device answers.
    std::optional<FamilyReply> otherAnswer(const QString &deviceId) const;
    void pushStatusLater(const QString &deviceId, QJsonObject status);
    void storePolicy(const QString &deviceId, const QJsonObject &policy);
    QJsonObject statusAfter(const QJsonObject &device, const QJsonObject &command) const;

    FamilyServiceDouble &m_service;
    Mode m_mode = Mode::answer;
    int m_refusalStatus = 409;
    QString m_refusalMessage = QStringLiteral("The device refused the command.");
    int m_silentMs = 60000;
    int m_restartMs = 3000;
    bool m_followSchedules = false;
    bool m_pushPolicies = false;
    int m_commandCount = 0;
    QHash<QString, QList<QJsonObject>> m_commands;
    QHash<QString, QList<QJsonObject>> m_policies;
    bool m_holdPolicies = false;
    QList<std::shared_ptr<ReplyHold>> m_held;
};
