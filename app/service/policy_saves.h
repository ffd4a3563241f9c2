#pragma once

#include "app/service/child_device.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

class SignedInSession;

// The one save path of a device's rules. A save first shows the new policy
// everywhere (the device, appended when the state does not hold it, is
// replaced in the app state, and turning location off drops its newest
// fix in the same notification), then PUTs the whole policy. Saves of one
// device go out one after another: a PUT waits for the previous one's
// answer, so the service ends with the policy the app shows. Saves of
// different devices run at once. A PUT without an answer within the bound
// fails with a timeout; the next save of that device then goes out.
// Nothing is undone on failure: the state keeps the new policy until a
// load or a pushed device event brings the service's copy.
class PolicySaves : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultTimeoutMs = 20000;

    explicit PolicySaves(SignedInSession &session);

    QCoro::Task<> save(ChildDevice device, DevicePolicy policy);

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    // Saves still waiting for their turn fail; no new PUT goes out.
    void dispose();

Q_SIGNALS:
    // A save of some device ended (or the session closed).
    void turnPassed();

private:
    QCoro::Task<> boundedPut(QString deviceId, DevicePolicy policy);

    SignedInSession &m_session;
    QHash<QString, quint64> m_queued; // tickets handed out per device
    QHash<QString, quint64> m_served; // the ticket whose turn it is
    int m_timeoutMs = defaultTimeoutMs;
    bool m_closed = false;
};

// The session's save path, made on first use.
PolicySaves &policySavesOf(SignedInSession &session);

// Saves `policy` as the rules of `device` (as the caller knows it).
// Completes when the service has answered; fails with its ServiceFailure.
QCoro::Task<> putDevicePolicy(SignedInSession &session, ChildDevice device, DevicePolicy policy);
// The same for the device as the state holds it now; a device the state
// does not hold is only sent.
QCoro::Task<> putDevicePolicy(SignedInSession &session, QString deviceId, DevicePolicy policy);

// Ends a pause of the limits at once: pauseEnd = now in UTC, saved.
QCoro::Task<> updateDevicePolicyField(SignedInSession &session, ChildDevice device,
                                      QDateTime now = QDateTime::currentDateTimeUtc());
