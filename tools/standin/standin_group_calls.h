#pragma once

#include <QObject>
#include <QString>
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
// leaves. Every so often Minh calls the home group himself: the parent's
// app rings, and a parent who joins finds Minh in the call and Lan joining
// soon after.
class StandinGroupCalls : public QObject {
    Q_OBJECT
public:
    // ringEveryMs: how often Minh calls the group (0: never).
    StandinGroupCalls(FamilyServiceDouble &service, int ringEveryMs, QObject *parent = nullptr);
    ~StandinGroupCalls() override;

private:
    void socketOpened();
    void callStarted();
    void ringJoined();
    void ring();
    void hangUp();
    void joinLater(int call, int ms, const QString &id, const QString &name);

    std::unique_ptr<webrtc::MediaEngine> m_engine;
    std::unique_ptr<GroupCallDouble> m_double;
    std::vector<std::unique_ptr<GroupPeerChild>> m_children;
    int m_call = 0;
    int m_rings = 0;
    bool m_ringsPlanned = false;
    QString m_ringCallId;
    QTimer m_ringTimer;
};
