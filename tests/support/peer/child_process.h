#pragma once

#include "tests/support/peer/child_launcher.h"

#include <QProcess>

namespace peer {

// The child-peer program (a ChildPeer of this media layer in its own
// process), started against a relay.
class ChildProcess : public ChildLauncher {
public:
    explicit ChildProcess(int peerLossTimeoutMs = 8000) : m_lossMs(peerLossTimeoutMs) { }
    ~ChildProcess() override;

    bool start(const QUrl &relay) override;
    QString failure() const override { return m_failure; }
    void kill() override;
    void freeze() override;

private:
    QProcess m_process;
    QString m_failure;
    int m_lossMs;
};

} // namespace peer
