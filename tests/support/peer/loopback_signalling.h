#pragma once

#include "tests/support/peer/child_peer.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace peer {

// Carries offer, answer and candidates between a parent-side connection and
// a ChildPeer, holding candidates until each side has the other's description
// (as the live sessions do).
class LoopbackSignalling : public QObject {
    Q_OBJECT
public:
    LoopbackSignalling(webrtc::PeerConnection &parent, ChildPeer &child, QObject *owner = nullptr);

    // Creates the parent's offer (passed through `rewrite` when given), sets
    // it locally and hands it to the child.
    QCoro::Task<> offer(std::function<QString(const QString &)> rewrite = {});

    bool answerApplied() const { return m_answerApplied; }
    QString answerError() const { return m_answerError; }
    QStringList candidateErrors() const { return m_candidateErrors; }

Q_SIGNALS:
    void answered();
    void answerFailed(const QString &code);

private:
    QCoro::Task<> applyAnswer(webrtc::SessionDescription answer);
    void addCandidate(const webrtc::IceCandidate &candidate);

    webrtc::PeerConnection &m_parent;
    ChildPeer &m_child;
    bool m_answerApplied = false;
    QString m_answerError;
    QList<webrtc::IceCandidate> m_pending;
    QStringList m_candidateErrors;
};

} // namespace peer
