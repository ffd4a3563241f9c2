#pragma once

#include <QObject>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

class CallChild;
class FamilyServiceDouble;
class CallSessionPlayer;

namespace webrtc {
class MediaEngine;
}

// The demo child's side of calls: each call the app starts (or a ring it
// answers) is taken by a ChildPeer that sends a test picture and a tone.
// The demo phone rings the parent when the ring schedule says so.
class StandinCalls : public QObject {
    Q_OBJECT
public:
    explicit StandinCalls(FamilyServiceDouble &service, QObject *parent = nullptr);
    ~StandinCalls() override;

    // Lan's phone rings the parent; the child gives up after 45 s.
    void ring();
    // Calls to a device it does not take are refused (409).
    void setReachable(std::function<bool(const QString &deviceId)> reachable);
    // Ends the call from the child's side when its device went off or offline.
    void endIfUnreachable();
    // The parent is in a call with a child, or a ring still rings.
    bool busy() const { return m_inCall || m_ringing.isValid(); }

private:

    FamilyServiceDouble &m_service;
    std::unique_ptr<webrtc::MediaEngine> m_engine;
    std::unique_ptr<CallSessionPlayer> m_player;
    std::unique_ptr<CallChild> m_child;
    QTimer m_ringEnd;
    QElapsedTimer m_ringing;
    bool m_inCall = false;
    std::function<bool(const QString &)> m_reachable;
    int m_rings = 0;
};
