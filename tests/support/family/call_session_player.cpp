/*
 * Plays the family service's half of a call for tests: it answers the parent's frames and records
 * them. Frames enter through onFrame, which sorts them by "t" and "op"; an accepted start leads to
 * sendStarted and from there to sendReady, directly or by timer. The steps share m_sid, which an
 * accepted start sets, incoming signals must match and the outgoing session frames carry. Answers,
 * candidates, the child's hang-up and rings are sent only when a test calls for them.
 */
#include "tests/support/family/call_session_player.h"

#include "tests/support/family/family_service_double.h"

#include <QJsonDocument>
#include <QTimer>

CallSessionPlayer::CallSessionPlayer(FamilyServiceDouble &service, QObject *parent) : QObject(parent), m_service(service)
{
    connect(&service.realtime(), &FamilyRealtimeDouble::frameReceived, this, &CallSessionPlayer::onFrame);
}

void CallSessionPlayer::clear()
{
    m_starts.clear();
    m_signals.clear();
    m_ends.clear();
    m_declines.clear();
    m_frames.clear();
    m_sid.clear();
    m_signalsAtReady = -1;
}

void CallSessionPlayer::push(const QJsonObject &frame)
{
    m_service.realtime().push(frame);
}

void CallSessionPlayer::onFrame(const QString &text)
{
    // Text that is not a JSON object gives an empty object here, so "t" is empty and the frame is
    // dropped unrecorded.
    const QJsonObject f = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString t = f.value(QStringLiteral("t")).toString();
    const QString op = f.value(QStringLiteral("op")).toString();
    if (t == QLatin1String("dial")) {
        m_frames << f;
        if (op == QLatin1String("decline")) {
            m_declines << f;
            Q_EMIT declined(f);
        }
        return;
    }
    if (t != QLatin1String("rc"))
        return;
    m_frames << f;
    if (op == QLatin1String("start") && f.value(QStringLiteral("kind")) == QLatin1String("call")) {
        m_starts << f;
        m_deviceId = f.value(QStringLiteral("deviceId")).toString();
        // Being unreachable wins over a set error: with both in force the code sent is 409. The
        // start is recorded and m_deviceId updated before either refusal.
        const bool unreachable = m_reachable && !m_reachable(m_deviceId);
        if (m_error || unreachable) {
            push({{"t", "rc"}, {"op", "error"}, {"deviceId", m_deviceId}, {"kind", "call"},
                  {"code", unreachable ? QJsonValue(409) : *m_error}});
            return;
        }
        // The number keeps rising, also across clear(), so sid-1 is never given to a second
        // session of the same player.
        m_sid = QStringLiteral("sid-%1").arg(m_next++);
        m_signalsAtReady = -1;
        // Zero answers within this call, a positive delay goes through the timer, and a negative
        // one sends nothing until the test calls sendStarted().
        if (m_startedDelayMs == 0)
            sendStarted();
        else if (m_startedDelayMs > 0)
            QTimer::singleShot(m_startedDelayMs, this, &CallSessionPlayer::sendStarted);
    } else if (op == QLatin1String("signal") && f.value(QStringLiteral("sid")).toString() == m_sid) {
        m_signals << f;
        const QJsonObject data = f.value(QStringLiteral("data")).toObject();
        const QJsonObject sdp = data.value(QStringLiteral("sdp")).toObject();
        if (sdp.value(QStringLiteral("type")) == QLatin1String("offer"))
            Q_EMIT offerArrived(sdp.value(QStringLiteral("sdp")).toString());
        if (data.value(QStringLiteral("ice")).isObject())
            Q_EMIT candidateArrived(data.value(QStringLiteral("ice")).toObject());
    } else if (op == QLatin1String("end")) {
        m_ends << f;
        Q_EMIT ended(f);
    }
}

void CallSessionPlayer::sendStarted()
{
    // A timer set before clear() can still fire; the emptied m_sid stops it from announcing a
    // session that is gone.
    if (m_sid.isEmpty())
        return;
    push({{"t", "rc"}, {"op", "started"}, {"sid", m_sid}, {"deviceId", m_deviceId}, {"kind", "call"}, {"ice", m_ice}});
    Q_EMIT started(m_sid);
    if (m_ready == Ready::atOnce)
        sendReady();
    else if (m_ready == Ready::late)
        QTimer::singleShot(m_lateMs, this, &CallSessionPlayer::sendReady);
}

void CallSessionPlayer::sendReady()
{
    if (m_sid.isEmpty())
        return;
    // Only the first "ready" of a session fixes the count. m_signals runs on across sessions until
    // clear(), so two signals of an earlier call and one of this call give 3.
    if (m_signalsAtReady < 0)
        m_signalsAtReady = m_signals.size();
    push({{"t", "rc"}, {"op", "ready"}, {"sid", m_sid}});
}

void CallSessionPlayer::endFromChild(const std::optional<QString> &reason)
{
    // Without a reason the key is left out altogether, while an empty string is sent as an empty
    // "reason".
    QJsonObject f{{"t", "rc"}, {"op", "end"}, {"sid", m_sid}};
    if (reason)
        f.insert(QStringLiteral("reason"), *reason);
    push(f);
}

void CallSessionPlayer::sendAnswer(const QString &sdp)
{
    push({{"t", "rc"}, {"op", "signal"}, {"sid", m_sid}, {"data", QJsonObject{{"sdp", QJsonObject{{"type", "answer"}, {"sdp", sdp}}}}}});
}

void CallSessionPlayer::sendCandidate(const QJsonObject &ice)
{
    push({{"t", "rc"}, {"op", "signal"}, {"sid", m_sid}, {"data", QJsonObject{{"ice", ice}}}});
}

void CallSessionPlayer::ring(const QString &deviceId, const QString &id, const std::optional<QJsonValue> &at,
                             const std::optional<bool> &video)
{
    QJsonObject f{{"t", "dial"}, {"op", "ring"}, {"id", id}, {"deviceId", deviceId}};
    if (at)
        f.insert(QStringLiteral("at"), *at);
    if (video)
        f.insert(QStringLiteral("video"), *video);
    push(f);
}

void CallSessionPlayer::endRing(const QString &id)
{
    // The service names only the ring that ended.
    push({{"t", "dial"}, {"op", "end"}, {"id", id}});
}
