#pragma once

#include <gst/gst.h>

#include <QByteArray>
#include <QtGlobal>
#include <memory>

namespace webrtc {

// Liveness of the ICE pair a connection uses. webrtcbin's own ICE agent
// only notices a vanished peer after its 25 s keepalive period, so the
// connection sends its own consent checks (STUN binding requests, which any
// ICE peer answers at once) and reads when anything last arrived on the
// pair's socket: answers, the peer's own checks, media or data.
class IceLiveness {
public:
    explicit IceLiveness(GstElement *webrtcbin);
    ~IceLiveness();
    IceLiveness(const IceLiveness &) = delete;
    IceLiveness &operator=(const IceLiveness &) = delete;

    // The other side's ICE credentials, from its description.
    void setRemoteCredentials(const QByteArray &ufrag, const QByteArray &pwd);
    // One binding request on the selected pair; nothing before one exists.
    void sendCheck();
    // Milliseconds since anything arrived on the selected pair, or -1
    // while no pair is selected.
    qint64 silenceMs();

    struct Selected;

private:
    GObject *m_agent = nullptr;
    gulong m_handler = 0;
    std::shared_ptr<Selected> m_selected;
    QByteArray m_remoteUfrag, m_remotePwd;
    quint64 m_tieBreaker;
    int m_stampFd = -1;
    qint64 m_stampSince = 0;
};

} // namespace webrtc
