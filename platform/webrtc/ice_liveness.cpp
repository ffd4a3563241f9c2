/*
 * Watches the selected ICE pair by going around webrtcbin to the libnice agent inside it. A signal
 * handler records which pair is selected; sendCheck writes a STUN request by hand and sends it on
 * that pair, and silenceMs asks the kernel when the pair's socket last received a datagram. The
 * two are not linked by any transaction: an answer counts only because it arrives. The object has
 * to be made before a pair is selected, since it learns of pairs only from the signal, and
 * setRemoteCredentials has to come before the first useful check.
 */
#include "platform/webrtc/ice_liveness_p.h"

#include <nice/agent.h>
#include <stun/usages/ice.h>

#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/time.h>

namespace webrtc {

// Written on the ICE agent's thread, read on the UI thread.
struct IceLiveness::Selected {
    // Zero means that no pair is selected yet; sendCheck and silenceMs both give up on it.
    std::atomic<guint> stream{0};
    std::atomic<guint> component{0};
    std::atomic<guint32> localPriority{0};
};

namespace {

void onSelectedPair(NiceAgent *, guint stream, guint component, NiceCandidate *local, NiceCandidate *, gpointer data)
{
    // The stream is stored last and read first by the other side, so a reader that sees the first
    // non-zero stream also finds its component and priority filled in.
    auto &selected = **static_cast<std::shared_ptr<IceLiveness::Selected> *>(data);
    selected.localPriority = local ? local->priority : 0;
    selected.component = component;
    selected.stream = stream;
}

} // namespace

IceLiveness::IceLiveness(GstElement *webrtcbin)
    : m_selected(std::make_shared<Selected>()), m_tieBreaker(QRandomGenerator::global()->generate64())
{
    // Both property reads return new references. The ICE object's is dropped at once and the
    // agent's is kept until the destructor; if either is null, m_agent stays null and the other
    // methods do nothing.
    GObject *ice = nullptr;
    g_object_get(webrtcbin, "ice-agent", &ice, nullptr);
    if (!ice)
        return;
    g_object_get(ice, "agent", &m_agent, nullptr);
    g_object_unref(ice);
    if (!m_agent)
        return;
    // The agent's own keepalives become checks too, so a pair that stops
    // answering fails the ICE component even without our checks.
    g_object_set(m_agent, "keepalive-conncheck", TRUE, nullptr);
    // The handler owns a shared_ptr of its own, deleted with the closure, so Selected outlives
    // this object if a signal is still being delivered while it is destroyed.
    m_handler = g_signal_connect_data(
        m_agent, "new-selected-pair-full", G_CALLBACK(onSelectedPair), new std::shared_ptr<Selected>(m_selected),
        [](gpointer p, GClosure *) { delete static_cast<std::shared_ptr<Selected> *>(p); }, GConnectFlags(0));
}

IceLiveness::~IceLiveness()
{
    if (!m_agent)
        return;
    if (g_signal_handler_is_connected(m_agent, m_handler))
        g_signal_handler_disconnect(m_agent, m_handler);
    g_object_unref(m_agent);
}

void IceLiveness::setRemoteCredentials(const QByteArray &ufrag, const QByteArray &pwd)
{
    m_remoteUfrag = ufrag;
    m_remotePwd = pwd;
}

void IceLiveness::sendCheck()
{
    const guint stream = m_selected->stream;
    const guint component = m_selected->component;
    if (!m_agent || !stream || m_remoteUfrag.isEmpty() || m_remotePwd.isEmpty())
        return;
    gchar *localUfrag = nullptr;
    gchar *localPwd = nullptr;
    if (!nice_agent_get_local_credentials(NICE_AGENT(m_agent), stream, &localUfrag, &localPwd))
        return;
    // A check is addressed as "receiver:sender" and signed with the receiver's password: with
    // remote "abcd" and local "wxyz" the name is "abcd:wxyz".
    const QByteArray username = m_remoteUfrag + ':' + localUfrag;
    g_free(localUfrag);
    g_free(localPwd);

    static const uint16_t known[] = {STUN_ATTRIBUTE_USERNAME, STUN_ATTRIBUTE_MESSAGE_INTEGRITY, STUN_ATTRIBUTE_PRIORITY,
                                     STUN_ATTRIBUTE_ICE_CONTROLLING, STUN_ATTRIBUTE_ICE_CONTROLLED, 0};
    StunAgent stun;
    stun_agent_init(&stun, known, STUN_COMPATIBILITY_RFC5389,
                    StunAgentUsageFlags(STUN_AGENT_USAGE_SHORT_TERM_CREDENTIALS | STUN_AGENT_USAGE_USE_FINGERPRINT));
    gboolean controlling = FALSE;
    g_object_get(m_agent, "controlling-mode", &controlling, nullptr);
    StunMessage message;
    uint8_t buffer[STUN_MAX_MESSAGE_SIZE_IPV6];
    // The `false` leaves out the nomination flag, so the check does not ask the peer to select a
    // pair. The tie-breaker is the same for each check of this object. A length of 0 means that no
    // message could be built, and nothing is sent.
    const size_t length = stun_usage_ice_conncheck_create(
        &stun, &message, buffer, sizeof buffer, reinterpret_cast<const uint8_t *>(username.constData()),
        size_t(username.size()), reinterpret_cast<const uint8_t *>(m_remotePwd.constData()), size_t(m_remotePwd.size()),
        false, controlling, m_selected->localPriority, m_tieBreaker, nullptr, STUN_USAGE_ICE_COMPATIBILITY_RFC5245);
    if (length > 0)
        nice_agent_send(NICE_AGENT(m_agent), stream, component, guint(length), reinterpret_cast<const gchar *>(buffer));
}

qint64 IceLiveness::silenceMs()
{
    const guint stream = m_selected->stream;
    if (!m_agent || !stream)
        return -1;
    GSocket *socket = nice_agent_get_selected_socket(NICE_AGENT(m_agent), stream, m_selected->component);
    if (!socket)
        return -1;
    const int fd = g_socket_get_fd(socket);
    // Wall-clock time, because the kernel's stamp is in wall-clock time too; the clamp to 0 below
    // covers a clock that was set back.
    const qint64 now = g_get_real_time();
    if (fd != m_stampFd) {
        // Receive stamps start with the first query on a socket.
        m_stampFd = fd;
        m_stampSince = now;
    }
    // The kernel's receive time of the socket's latest datagram.
    timeval stamp{};
    // Until a stamp is available, silence counts from the first query. With that query at 10.0 s
    // and now 12.5 s the result is 2500 ms; a datagram stamped 12.0 s makes it 500 ms.
    qint64 last = m_stampSince;
    if (ioctl(fd, SIOCGSTAMP, &stamp) == 0)
        last = std::max(last, qint64(stamp.tv_sec) * 1000000 + stamp.tv_usec);
    g_object_unref(socket);
    return std::max<qint64>(0, (now - last) / 1000);
}

} // namespace webrtc
