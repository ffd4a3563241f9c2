#pragma once

#include "tests/support/calls/group_call_double.h"

#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/video_renderer.h"

#include <QCoroTask>

#include <memory>

// A child's device in a group call: its own webrtcbin peer with a tone
// (audiotestsrc) and a moving picture (videotestsrc). It answers the app's
// offer, or offers itself as a newcomer; the app's picture lands in
// received(). vanish() closes it without a word to anybody.
class GroupPeerChild : public GroupCallParticipant {
    Q_OBJECT
public:
    GroupPeerChild(webrtc::MediaEngine &engine, QString peerId, QString name, QObject *parent = nullptr);
    ~GroupPeerChild() override;

    void takeSignal(const QJsonObject &data) override;
    void offer() override;
    // Candidates go out before the answer or offer they belong to.
    void setCandidatesFirst(bool on) { m_candidatesFirst = on; }
    void vanish();

    webrtc::PeerConnection *connection() const { return m_pc.get(); }
    // The app's picture as this child receives it.
    const webrtc::VideoRenderer &received() const { return m_received; }
    QString lastOffer() const { return m_lastOffer; }
    // The connection, once it was up, saw its close (true when it never came up).
    bool sawClose() const;

private:
    QCoro::Task<> addMedia(bool video);
    QCoro::Task<> answer(webrtc::SessionDescription offer);
    QCoro::Task<> makeOffer();
    QCoro::Task<> apply(webrtc::SessionDescription answer);
    void sendDescription(const webrtc::SessionDescription &description);
    void flushCandidates();

    webrtc::MediaEngine &m_engine;
    std::unique_ptr<webrtc::PeerConnection> m_pc;
    std::shared_ptr<webrtc::MediaStream> m_media;
    std::shared_ptr<webrtc::MediaStream> m_remote;
    webrtc::VideoRenderer m_received;
    bool m_remoteSet = false;
    bool m_candidatesFirst = false;
    bool m_described = false;
    bool m_wasConnected = false;
    QList<webrtc::IceCandidate> m_pending;   // the app's, before its description
    QList<QJsonObject> m_held;               // own, before own description went out
    QString m_lastOffer;
};
