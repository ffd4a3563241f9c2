#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

class CallChild;
class FamilyServiceDouble;
class LiveSessionPlayer;

namespace webrtc {
class MediaEngine;
}

// The demo child's side of calls: each call the app starts (or a ring it
// answers) is taken by a ChildPeer that sends a test picture and a tone.
// The demo phone also rings the parent now and then (every `ringEveryMs`,
// the first one shortly after the app's socket connects; 0: never).
class StandinCalls : public QObject {
    Q_OBJECT
public:
    StandinCalls(FamilyServiceDouble &service, int ringEveryMs, QObject *parent = nullptr);
    ~StandinCalls() override;

private:
    void ring();

    FamilyServiceDouble &m_service;
    std::unique_ptr<webrtc::MediaEngine> m_engine;
    std::unique_ptr<LiveSessionPlayer> m_player;
    std::unique_ptr<CallChild> m_child;
    QTimer m_ringTimer;
    int m_rings = 0;
};
