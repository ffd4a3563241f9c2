/*
 * Runs the child-peer program through QProcess and uses POSIX signals to stop it in place or end
 * it; a failed start leaves its reason in m_failure.
 */
#include "tests/support/peer/child_process.h"

#include <csignal>

namespace peer {

ChildProcess::~ChildProcess()
{
    kill();
    m_process.waitForFinished(3000);
}

bool ChildProcess::start(const QUrl &relay)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(TLM_CHILD_PEER_PROGRAM), {relay.toString(), QString::number(m_lossMs)});
    if (!m_process.waitForStarted(5000)) {
        m_failure = QStringLiteral("child-peer program did not start: ") + m_process.errorString();
        return false;
    }
    return true;
}

void ChildProcess::kill()
{
    // With no process processId() is 0, and ::kill() on pid 0 would signal the caller's own
    // process group.
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process.processId()), SIGCONT);
    m_process.kill();
}

void ChildProcess::freeze()
{
    if (m_process.state() != QProcess::NotRunning)
        ::kill(pid_t(m_process.processId()), SIGSTOP);
}

} // namespace peer
