#pragma once

#include <QObject>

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
// leaves.
class StandinGroupCalls : public QObject {
    Q_OBJECT
public:
    explicit StandinGroupCalls(FamilyServiceDouble &service, QObject *parent = nullptr);
    ~StandinGroupCalls() override;

private:
    void callStarted();
    void hangUp();

    std::unique_ptr<webrtc::MediaEngine> m_engine;
    std::unique_ptr<GroupCallDouble> m_double;
    std::vector<std::unique_ptr<GroupPeerChild>> m_children;
    int m_call = 0;
};
