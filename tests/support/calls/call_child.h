#pragma once

#include "tests/support/family/live_session_player.h"
#include "tests/support/peer/child_peer.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

// The child's device of a call: a ChildPeer (tone and picture) behind the
// double's live-session player. Offers and candidates from the parent go to
// the peer; its answer and candidates come back as signal frames. The
// "call" channel, once open, carries the child's {"video", "mic"}.
class CallChild : public QObject {
    Q_OBJECT
public:
    CallChild(webrtc::MediaEngine &engine, LiveSessionPlayer &player, QObject *parent = nullptr);

    // The child's candidates go out before its answer (the parent must hold them).
    void setCandidatesFirst(bool on) { m_candidatesFirst = on; }
    void sendFlags(bool video, bool mic);
    peer::ChildPeer *peer() { return m_peer.get(); }
    webrtc::DataChannel *callChannel() const { return m_peer->channel(QStringLiteral("call")); }
    // The flags the parent sent on the channel, in order.
    QStringList flagsReceived() const { return m_peer->texts(QStringLiteral("call")); }
    QString lastOffer() const { return m_lastOffer; }
    // The peer's connection saw its close.
    bool sawClose() const;
    void close() { m_peer->close(); }

private:
    LiveSessionPlayer &m_player;
    std::unique_ptr<peer::ChildPeer> m_peer;
    bool m_candidatesFirst = false;
    QString m_lastOffer;
};
