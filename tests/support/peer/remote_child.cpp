/*
 * Drives a child in another process by JSON messages over m_relay: offer() and the parent's
 * candidates go out, and what the child sends lands in onMessage(). That applies answers and
 * candidates to the parent connection and keeps reported states, texts and closing times for
 * callers to read. Candidates from the child wait in m_pending until a first answer has been
 * applied.
 */
#include "tests/support/peer/remote_child.h"

#include "platform/webrtc/webrtc_error.h"

#include <QPointer>

namespace peer {

using namespace webrtc;

RemoteChild::RemoteChild(PeerConnection &parent, QObject *owner) : QObject(owner), m_parent(parent)
{
    // Started here so that elapsed() is valid even if markClock() is never called.
    m_clock.start();
    connect(&m_relay, &SignallingRelay::message, this, &RemoteChild::onMessage);
    connect(&parent, &PeerConnection::iceCandidate, this, [this](const IceCandidate &c) {
        QJsonObject m{{QStringLiteral("op"), QStringLiteral("candidate")}, {QStringLiteral("candidate"), c.candidate}};
        if (c.sdpMid)
            m.insert(QStringLiteral("sdpMid"), *c.sdpMid);
        if (c.sdpMLineIndex)
            m.insert(QStringLiteral("sdpMLineIndex"), *c.sdpMLineIndex);
        m_relay.send(m);
    });
}

QCoro::Task<> RemoteChild::offer(std::function<QString(const QString &)> rewrite)
{
    SessionDescription offer = co_await m_parent.createOffer();
    if (rewrite)
        offer.sdp = rewrite(offer.sdp);
    // Setting the local description starts ICE gathering, so candidates can reach the relay before
    // the offer does; a ChildPeer at the other end holds them until it has applied the offer.
    co_await m_parent.setLocalDescription(offer);
    m_relay.send({{QStringLiteral("op"), QStringLiteral("offer")}, {QStringLiteral("sdp"), offer.sdp}});
}

void RemoteChild::sendText(const QString &label, const QString &text)
{
    m_relay.send({{QStringLiteral("op"), QStringLiteral("text")}, {QStringLiteral("label"), label}, {QStringLiteral("text"), text}});
}

QCoro::Task<> RemoteChild::applyAnswer(QString sdp)
{
    QPointer<RemoteChild> self(this);
    try {
        const SessionDescription answer{QStringLiteral("answer"), sdp};
        co_await m_parent.setRemoteDescription(answer);
    } catch (const Error &e) {
        if (self)
            m_answerError = e.code() + QLatin1Char(' ') + QString::fromUtf8(e.what());
        co_return;
    }
    if (!self)
        co_return;
    ++m_answers;
    // Set before the loop so that addCandidate() does not queue them again. It stays true
    // afterwards, so candidates that follow a later offer are added at once.
    m_remoteSet = true;
    for (const IceCandidate &c : std::exchange(m_pending, {}))
        addCandidate(c);
}

void RemoteChild::addCandidate(const IceCandidate &candidate)
{
    if (!m_remoteSet) {
        m_pending << candidate;
        return;
    }
    [](PeerConnection *pc, IceCandidate c) -> QCoro::Task<> {
        try {
            co_await pc->addIceCandidate(c);
        } catch (const Error &) {
            // A candidate the parent cannot use (another address family) changes nothing.
        }
    }(&m_parent, candidate);
}

void RemoteChild::onMessage(const QJsonObject &m)
{
    const QString op = m.value(QStringLiteral("op")).toString();
    const QString label = m.value(QStringLiteral("label")).toString();
    // Replaces the earlier message of the same op. The message() signal goes out last, so its
    // listeners find this and the states below updated, though an answer may still be on its way
    // into the connection.
    m_last.insert(op, m);
    if (op == QLatin1String("answer")) {
        const QString sdp = m.value(QStringLiteral("sdp")).toString();
        applyAnswer(sdp);
    } else if (op == QLatin1String("candidate")) {
        IceCandidate c;
        c.candidate = m.value(QStringLiteral("candidate")).toString();
        if (m.contains(QStringLiteral("sdpMid")))
            c.sdpMid = m.value(QStringLiteral("sdpMid")).toString();
        if (m.contains(QStringLiteral("sdpMLineIndex")))
            c.sdpMLineIndex = m.value(QStringLiteral("sdpMLineIndex")).toInt();
        addCandidate(c);
    } else if (op == QLatin1String("connection")) {
        m_connectionState = m.value(QStringLiteral("state")).toString();
    } else if (op == QLatin1String("channel")) {
        const QString state = m.value(QStringLiteral("state")).toString();
        m_channelStates.insert(label, state);
        // Only the first closing of a label is timed: if "closed" arrives 1200 ms after
        // markClock(), 1200 is kept and a second "closed" does not change it.
        if (state == QLatin1String("closed") && !m_closedAt.contains(label))
            m_closedAt.insert(label, m_clock.elapsed());
    } else if (op == QLatin1String("text")) {
        m_texts[label] << m.value(QStringLiteral("text")).toString();
    }
    Q_EMIT message(m);
}

} // namespace peer
