#pragma once

#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <memory>

namespace peer {

// The media engine of tests: loopback ICE, test sources, a short receive
// latency, and a lost peer noticed after `peerLossTimeoutMs`.
webrtc::MediaEngineOptions testEngineOptions(int peerLossTimeoutMs = webrtc::MediaEngineOptions().peerLossTimeoutMs);

// What the child-device double does with what it receives.
enum class Behaviour {
    Record,             // keeps count, hash and text of everything received
    Echo,               // also sends every message back on its channel
    SlowReader,         // echoes, but takes each message only every 20 ms
    CloseMidTransfer,   // closes the connection once closeAfterBytes arrived
    NeverAnswer,        // takes the offer and says nothing
    MalformedAnswer,    // answers with text that is not SDP
    TruncatedAnswer,    // answers with its real answer cut short
    MalformedCandidates // sends broken candidates before each real one
};

// The child device's side of a live session, as a second peer of the same
// media layer in the test process: answers offers, accepts the channels the
// parent opens, can open its own and can send a test picture.
class ChildPeer : public QObject {
    Q_OBJECT
public:
    explicit ChildPeer(webrtc::MediaEngine &engine, QObject *parent = nullptr);
    ~ChildPeer() override;

    void setBehaviour(Behaviour behaviour) { m_behaviour = behaviour; }
    void setCloseAfterBytes(qint64 bytes) { m_closeAfter = bytes; }
    // Adds a test video track (moving picture) to the first answer to an
    // offer with a video section.
    void setSendVideo(bool on) { m_sendVideo = on; }
    // Adds a test audio track (a tone) to the first answer to an offer
    // with an audio section.
    void setSendAudio(bool on) { m_sendAudio = on; }
    // The test picture sent (none before the answer).
    std::shared_ptr<webrtc::MediaStream> sentVideo() const { return m_video; }
    // Counting only, without hashing (throughput measurements).
    void setHashing(bool on) { m_hashing = on; }

    // Signalling in: the parent's offer and candidates.
    void takeOffer(const webrtc::SessionDescription &offer);
    void takeCandidate(const webrtc::IceCandidate &candidate);

    webrtc::DataChannel *openChannel(const QString &label, const webrtc::DataChannelInit &init = {});
    webrtc::DataChannel *channel(const QString &label) const { return m_channels.value(label); }
    webrtc::PeerConnection *connection() const { return m_pc.get(); }
    void close();

    qint64 bytesReceived(const QString &label) const { return m_bytes.value(label); }
    QByteArray sha256(const QString &label) const;
    QStringList texts(const QString &label) const { return m_texts.value(label); }

Q_SIGNALS:
    void answerReady(const webrtc::SessionDescription &answer);
    void candidateReady(const webrtc::IceCandidate &candidate);
    void channelAccepted(webrtc::DataChannel *channel);
    void failed(const QString &message);

private:
    QCoro::Task<> answer(webrtc::SessionDescription offer);
    void accept(webrtc::DataChannel *channel);
    void onMessage(webrtc::DataChannel *channel, const QByteArray &data, bool binary);
    void drainSlowly();

    webrtc::MediaEngine &m_engine;
    std::unique_ptr<webrtc::PeerConnection> m_pc;
    std::shared_ptr<webrtc::MediaStream> m_video;
    Behaviour m_behaviour = Behaviour::Record;
    qint64 m_closeAfter = 1 << 20;
    bool m_sendVideo = false;
    bool m_sendAudio = false;
    std::shared_ptr<webrtc::MediaStream> m_audio;
    bool m_hashing = true;
    bool m_remoteSet = false;
    bool m_closed = false;
    QList<webrtc::IceCandidate> m_pendingCandidates;
    QHash<QString, webrtc::DataChannel *> m_channels;
    QHash<QString, qint64> m_bytes;
    QHash<QString, std::shared_ptr<QCryptographicHash>> m_hashes;
    QHash<QString, QStringList> m_texts;
    struct Queued {
        QString label;
        QByteArray data;
        bool binary;
    };
    QList<Queued> m_slowQueue;
    bool m_draining = false;
};

} // namespace peer
