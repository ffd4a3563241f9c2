/*
 * Plays the child's side of a call with an in-process ChildPeer. The constructor wires both
 * directions: the player's offers and candidates feed the peer, and the peer's answer and
 * candidates return to the player. Once the "call" channel opens, the child also announces its
 * flags on it.
 */
#include "tests/support/calls/call_child.h"

#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/webrtc_error.h"

#include <QJsonDocument>
#include <QTimer>

using namespace webrtc;

CallChild::CallChild(MediaEngine &engine, CallSessionPlayer &player, QObject *parent)
    : QObject(parent), m_player(player), m_peer(std::make_unique<peer::ChildPeer>(engine))
{
    m_peer->setSendVideo(true);
    m_peer->setSendAudio(true);
    connect(&player, &CallSessionPlayer::offerArrived, this, [this](const QString &sdp) {
        m_lastOffer = sdp;
        m_peer->takeOffer({QStringLiteral("offer"), sdp});
    });
    connect(&player, &CallSessionPlayer::candidateArrived, this, [this](const QJsonObject &ice) {
        // The mid and index stay unset unless the JSON holds a string or a number, so a null is
        // not mistaken for an empty mid or for index 0.
        IceCandidate c{ice.value(QStringLiteral("candidate")).toString(), std::nullopt, std::nullopt};
        if (ice.value(QStringLiteral("sdpMid")).isString())
            c.sdpMid = ice.value(QStringLiteral("sdpMid")).toString();
        if (ice.value(QStringLiteral("sdpMLineIndex")).isDouble())
            c.sdpMLineIndex = ice.value(QStringLiteral("sdpMLineIndex")).toInt();
        m_peer->takeCandidate(c);
    });
    connect(m_peer.get(), &peer::ChildPeer::candidateReady, this, [this](const IceCandidate &c) {
        QJsonObject ice{{"candidate", c.candidate},
                        {"sdpMid", c.sdpMid ? QJsonValue(*c.sdpMid) : QJsonValue()},
                        {"sdpMLineIndex", c.sdpMLineIndex ? QJsonValue(*c.sdpMLineIndex) : QJsonValue()}};
        // An empty candidate marks the end of gathering and is not passed on. Others leave as soon
        // as they are found, whether or not the answer has gone out.
        if (c.candidate.isEmpty())
            return;
        m_player.sendCandidate(ice);
    });
    connect(m_peer.get(), &peer::ChildPeer::answerReady, this, [this](const SessionDescription &answer) {
        // The switch is read when the answer is ready, so setCandidatesFirst() has no effect on an
        // answer that has already come.
        if (!m_candidatesFirst) {
            m_player.sendAnswer(answer.sdp);
            return;
        }
        // Its candidates are gathered by now (loopback host candidates come
        // at once); the answer follows them.
        QTimer::singleShot(300, this, [this, sdp = answer.sdp] { m_player.sendAnswer(sdp); });
    });
    // The child announces its camera and microphone once the channel is open.
    connect(m_peer.get(), &peer::ChildPeer::channelAccepted, this, [this](DataChannel *channel) {
        if (channel->label() != QLatin1String("call"))
            return;
        // A channel may be open by the time it is accepted. No change to Open would follow then,
        // so the flags go out here; otherwise they wait for the state change.
        if (channel->state() == DataChannelState::Open) {
            sendFlags(true, true);
            return;
        }
        connect(channel, &DataChannel::stateChanged, this, [this](DataChannelState state) {
            if (state == DataChannelState::Open)
                sendFlags(true, true);
        });
    });
}

void CallChild::sendFlags(bool video, bool mic)
{
    // Without a "call" channel the flags are dropped, not queued.
    if (DataChannel *channel = callChannel()) {
        const QJsonObject flags{{"video", video}, {"mic", mic}};
        try {
            // sendFlags(true, true) sends the text {"mic":true,"video":true}, as QJsonObject
            // orders its keys.
            channel->sendText(QString::fromUtf8(QJsonDocument(flags).toJson(QJsonDocument::Compact)));
        } catch (const webrtc::Error &) {
            // The channel's "open" reached us after it had closed again:
            // as a child whose call ended at once, send nothing.
        }
    }
}

bool CallChild::sawClose() const
{
    PeerConnection *pc = m_peer->connection();
    // A missing connection counts as closed, so true alone does not prove that a call was ever up.
    if (!pc)
        return true;
    const PeerConnectionState s = pc->connectionState();
    return s == PeerConnectionState::Closed || s == PeerConnectionState::Failed || s == PeerConnectionState::Disconnected;
}
