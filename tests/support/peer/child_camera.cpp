#include "tests/support/peer/child_camera.h"

#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/peer_connection.h"
#include "tests/support/peer/child_peer.h"

#include <QJsonDocument>

namespace peer {

namespace {

bool sendOn(ChildPeer *child, const QString &label, const QString &text)
{
    webrtc::DataChannel *channel = child ? child->channel(label) : nullptr;
    if (!channel || channel->state() != webrtc::DataChannelState::Open)
        return false;
    try {
        channel->sendText(text);
    } catch (...) {
        return false;
    }
    return true;
}

QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

CameraChild::CameraChild(ChildPeer &child, CameraChildOptions options) : QObject(&child), m_child(&child), m_options(options)
{
    child.setSendVideo(options.sendVideo);
    child.setSendAudio(options.sendAudio);
    if (!options.answerOffer)
        child.setBehaviour(Behaviour::NeverAnswer);
    auto greet = [this] {
        QJsonObject hello;
        if (m_options.cameras > 0)
            hello.insert("cameras", m_options.cameras);
        if (!m_options.facing.isEmpty())
            hello.insert("facing", m_options.facing);
        if (!hello.isEmpty())
            say(hello);
    };
    connect(&child, &ChildPeer::channelAccepted, this, [this, greet](webrtc::DataChannel *channel) {
        if (channel->label() != QLatin1String("cam"))
            return;
        if (channel->state() == webrtc::DataChannelState::Open)
            greet();
        else
            connect(channel, &webrtc::DataChannel::stateChanged, this, [greet](webrtc::DataChannelState state) {
                if (state == webrtc::DataChannelState::Open)
                    greet();
            });
        connect(channel, &webrtc::DataChannel::textMessage, this, [this](const QString &text) {
            const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
            if (m_options.answerAudio && m.value("audio").isBool())
                say({{"audio", m.value("audio")}});
        });
    });
}

bool CameraChild::say(const QJsonObject &message)
{
    return sendOn(m_child, QStringLiteral("cam"), compact(message));
}

TalkChild::TalkChild(ChildPeer &child) : QObject(&child), m_child(&child)
{
    child.setSendVideo(false);
    child.setSendAudio(false);
}

bool TalkChild::sayMic(bool on)
{
    return sendOn(m_child, QStringLiteral("talk"), compact({{"mic", on}}));
}

bool TalkChild::sayText(const QString &text)
{
    return sendOn(m_child, QStringLiteral("talk"), text);
}

QCoro::Task<qint64> receivedAudioPackets(webrtc::PeerConnection *connection)
{
    if (!connection)
        co_return 0;
    const webrtc::StatsReport report = co_await connection->getStats();
    qint64 packets = 0;
    for (const QVariantMap &r : report) {
        if (r.value("type") == QLatin1String("inbound-rtp") && r.value("kind") == QLatin1String("audio"))
            packets += r.value("packetsReceived").toLongLong();
    }
    co_return packets;
}

} // namespace peer
