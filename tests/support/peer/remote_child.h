#pragma once

#include "platform/webrtc/peer_connection.h"
#include "tests/support/peer/signalling_relay.h"

#include <qcoro/qcorotask.h>

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <functional>

namespace peer {

// A parent connection's signalling with a child peer in another process,
// over a SignallingRelay. The messages, one JSON object each with an "op":
//   to the child:   offer {sdp}, candidate {candidate, sdpMid, sdpMLineIndex},
//                   video {send, codecs: [names] preferred in this order,
//                          only: the child has no other codec,
//                          reject: the child refuses video altogether,
//                          screen: a drawn 1280 x 720 desktop, not the camera},
//                   open {label}, text {label, text}, bulk {label, bytes},
//                   report {label}, stats {}, close {},
//                   reset {} (closes the connection; the next offer makes a new one)
//   from the child: answer {sdp}, candidate {...}, connection {state},
//                   channel {label, state}, text {label, text},
//                   received {label, bytes, ok}, bulkDone {label, bytes},
//                   stats {...}, error {message}
class RemoteChild : public QObject {
    Q_OBJECT
public:
    explicit RemoteChild(webrtc::PeerConnection &parent, QObject *owner = nullptr);

    QUrl relayUrl() const { return m_relay.url(); }
    bool childConnected() const { return m_relay.childConnected(); }

    // Creates the parent's offer (through `rewrite` when given), sets it
    // locally and sends it; the answer is applied when it comes.
    QCoro::Task<> offer(std::function<QString(const QString &)> rewrite = {});
    int answersApplied() const { return m_answers; }
    QString answerError() const { return m_answerError; }

    void send(const QJsonObject &message) { m_relay.send(message); }
    void sendText(const QString &label, const QString &text);

    // What the child reported last.
    QString connectionState() const { return m_connectionState; }
    QString channelState(const QString &label) const { return m_channelStates.value(label); }
    // Milliseconds from markClock() to the child's report of `label` closing, or -1.
    qint64 channelClosedAfterMs(const QString &label) const { return m_closedAt.value(label, -1); }
    void markClock() { m_clock.start(); }
    QStringList texts(const QString &label) const { return m_texts.value(label); }
    // The newest message of this op, or an empty object.
    QJsonObject last(const QString &op) const { return m_last.value(op); }
    void forget(const QString &op) { m_last.remove(op); }

Q_SIGNALS:
    void message(const QJsonObject &message);

private:
    QCoro::Task<> applyAnswer(QString sdp);
    void onMessage(const QJsonObject &message);
    void addCandidate(const webrtc::IceCandidate &candidate);

    webrtc::PeerConnection &m_parent;
    SignallingRelay m_relay;
    int m_answers = 0;
    bool m_remoteSet = false;
    QString m_answerError;
    QList<webrtc::IceCandidate> m_pending;
    QString m_connectionState;
    QHash<QString, QString> m_channelStates;
    QHash<QString, qint64> m_closedAt;
    QHash<QString, QStringList> m_texts;
    QHash<QString, QJsonObject> m_last;
    QElapsedTimer m_clock;
};

} // namespace peer
