#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class FamilyServiceDouble;

// The family service's side of live sessions on the double's realtime
// socket. Its "call" role answers "rc" frames of kind "call": a "start"
// gets "started" (with a sid and the "ice" list) or an "error" code, then
// "ready" at once, after a delay or only when told; "signal" frames are
// handed on (offerArrived, candidateArrived) and the child's replies sent
// back; "end" is recorded. It also plays a child's rings ("dial") and
// records the parent's declines.
class CallSessionPlayer : public QObject {
    Q_OBJECT
public:
    enum class Ready { atOnce, late, never };

    explicit CallSessionPlayer(FamilyServiceDouble &service, QObject *parent = nullptr);

    // How the next starts are answered.
    void setReady(Ready ready, int lateMs = 500) { m_ready = ready; m_lateMs = lateMs; }
    // An "error" frame with this code (a number or any JSON value) instead of "started".
    void setError(std::optional<QJsonValue> code) { m_error = std::move(code); }
    // Whether a device takes a call now; a start it does not take is
    // answered 409, as by a device that is off or offline. Unset: every one.
    void setReachable(std::function<bool(const QString &deviceId)> reachable) { m_reachable = std::move(reachable); }
    // The device of the newest start.
    QString deviceId() const { return m_deviceId; }
    // "started" only after this long, or never (-1).
    void setStartedDelayMs(int ms) { m_startedDelayMs = ms; }
    void setIce(QJsonArray ice) { m_ice = std::move(ice); }

    // Sends "ready" / "end" / a signal for the current session.
    void sendReady();
    void endFromChild(const std::optional<QString> &reason);
    void sendAnswer(const QString &sdp);
    void sendCandidate(const QJsonObject &ice);
    // Sends "started" for the last start now (with the held delay -1).
    void sendStarted();

    // A child's ring and its end.
    void ring(const QString &deviceId, const QString &id, const std::optional<QJsonValue> &at = std::nullopt,
              const std::optional<bool> &video = std::nullopt);
    void endRing(const QString &id);

    QString sid() const { return m_sid; }
    QList<QJsonObject> starts() const { return m_starts; }
    QList<QJsonObject> signals_() const { return m_signals; }
    // How many signals had come when the device said "ready" (-1: not yet).
    qsizetype signalsBeforeReady() const { return m_signalsAtReady; }
    QList<QJsonObject> ends() const { return m_ends; }
    QList<QJsonObject> declines() const { return m_declines; }
    // Every rc and dial frame from the parent, in order.
    QList<QJsonObject> frames() const { return m_frames; }
    void clear();

Q_SIGNALS:
    void started(const QString &sid);
    void offerArrived(const QString &sdp);
    void candidateArrived(const QJsonObject &ice);
    void ended(const QJsonObject &frame);
    void declined(const QJsonObject &frame);

private:
    void onFrame(const QString &text);
    void push(const QJsonObject &frame);

    FamilyServiceDouble &m_service;
    Ready m_ready = Ready::atOnce;
    int m_lateMs = 500;
    std::optional<QJsonValue> m_error;
    std::function<bool(const QString &)> m_reachable;
    int m_startedDelayMs = 0;
    QJsonArray m_ice;
    int m_next = 1;
    QString m_sid;
    QString m_deviceId;
    QList<QJsonObject> m_starts, m_signals, m_ends, m_declines, m_frames;
    qsizetype m_signalsAtReady = -1;
};
