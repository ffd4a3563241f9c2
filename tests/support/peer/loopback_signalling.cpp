/*
 * Joins two peers by wiring their signals directly to each other: offer() hands the parent's offer
 * to the child, whose answerReady comes back into applyAnswer(). The child's candidates wait in
 * m_pending until that answer is applied; the parent's go straight to the child, which does its
 * own holding.
 */
#include "tests/support/peer/loopback_signalling.h"

#include "platform/webrtc/webrtc_error.h"

#include <QPointer>

namespace peer {

using namespace webrtc;

LoopbackSignalling::LoopbackSignalling(PeerConnection &parent, ChildPeer &child, QObject *owner)
    : QObject(owner), m_parent(parent), m_child(child)
{
    connect(&parent, &PeerConnection::iceCandidate, &child, &ChildPeer::takeCandidate);
    connect(&child, &ChildPeer::candidateReady, this, &LoopbackSignalling::addCandidate);
    connect(&child, &ChildPeer::answerReady, this, &LoopbackSignalling::applyAnswer);
}

QCoro::Task<> LoopbackSignalling::offer(std::function<QString(const QString &)> rewrite)
{
    SessionDescription offer = co_await m_parent.createOffer();
    if (rewrite)
        offer.sdp = rewrite(offer.sdp);
    co_await m_parent.setLocalDescription(offer);
    m_child.takeOffer(offer);
}

QCoro::Task<> LoopbackSignalling::applyAnswer(SessionDescription answer)
{
    QPointer<LoopbackSignalling> self(this);
    try {
        co_await m_parent.setRemoteDescription(answer);
    } catch (const Error &e) {
        // A refused answer leaves m_answerApplied as it was, so candidates held for a first answer
        // stay in m_pending.
        if (self) {
            m_answerError = e.code();
            Q_EMIT answerFailed(e.code());
        }
        co_return;
    }
    if (!self)
        co_return;
    // Must be set before the loop, or addCandidate() would queue each candidate again.
    m_answerApplied = true;
    for (const IceCandidate &c : std::exchange(m_pending, {}))
        addCandidate(c);
    Q_EMIT answered();
}

void LoopbackSignalling::addCandidate(const IceCandidate &candidate)
{
    if (!m_answerApplied) {
        m_pending << candidate;
        return;
    }
    // Passed as arguments, not captures: parameters are copied into the coroutine frame, while
    // captures would vanish with the temporary lambda.
    [](QPointer<LoopbackSignalling> self, PeerConnection *pc, IceCandidate c) -> QCoro::Task<> {
        try {
            co_await pc->addIceCandidate(c);
        } catch (const Error &e) {
            if (self)
                self->m_candidateErrors << e.code();
        }
    }(this, &m_parent, candidate);
}

} // namespace peer
