#pragma once

#include <QObject>
#include <QString>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <vector>

class FamilyServiceDouble;
class GroupCallDouble;
class GroupPeerChild;

namespace webrtc {
class MediaEngine;
}

// The family's side of group calls: a call the parent starts in a group
// is answered by Minh's device after a short ring and by Lan's a moment
// later, each with a test picture and a tone; they go when the parent
// leaves. When the ring schedule says so Minh calls the home group himself:
// the parent's app rings, and a parent who joins finds Minh in the call and
// Lan joining soon after.
class StandinGroupCalls : public QObject {
    Q_OBJECT
public:
    explicit StandinGroupCalls(FamilyServiceDouble &service, QObject *parent = nullptr);
    ~StandinGroupCalls() override;

    // Minh calls the home group (not while the parent is in a group call).
    void ring();
    // The parent is in a group call, or Minh's ring still rings (45 s).
    bool busy() const;

private:
    void socketOpened();
    void callStarted();
    void ringJoined();
    void hangUp();
    void joinLater(int call, int ms, const QString &id, const QString &name);

    std::unique_ptr<webrtc::MediaEngine> m_engine;
    std::unique_ptr<GroupCallDouble> m_double;
    std::vector<std::unique_ptr<GroupPeerChild>> m_children;
    int m_call = 0;
    int m_rings = 0;
    QString m_ringCallId;
    QElapsedTimer m_ringing;
};
