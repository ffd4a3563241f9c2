/*
 * Adds the camera and talk kinds to the live-session player: playKind() hangs the object that
 * plays the kind on the session's peer, and lastCamera() and lastTalk() find it again among that
 * peer's child objects.
 */
#include "tests/support/live/live_session_player.h"

#include "tests/support/peer/child_camera.h"
#include "tests/support/peer/child_peer.h"

// The options are copied here and read when playKind() runs, so set them before the session
// starts.
void LiveSessionPlayer::setCameraChild(const peer::CameraChildOptions &options)
{
    m_cameraOptions = std::make_shared<peer::CameraChildOptions>(options);
}

bool LiveSessionPlayer::isRelayFor(const QString &kind, const QString &deviceId) const
{
    // A camera or talk session is relayed only by the lite child program.
    if (kind == QLatin1String("camera") || kind == QLatin1String("talk"))
        return m_relayDevices.contains(deviceId);
    // Other kinds also count an android device as a relay.
    return isRelayDevice(deviceId);
}

void LiveSessionPlayer::playKind(const QString &kind, peer::ChildPeer *child)
{
    if (!child)
        return;
    if (kind == QLatin1String("camera"))
        new peer::CameraChild(*child, m_cameraOptions ? *m_cameraOptions : peer::CameraChildOptions{});
    else if (kind == QLatin1String("talk"))
        new peer::TalkChild(*child);
}

const LiveSessionPlayer::Session *LiveSessionPlayer::lastSessionOf(const QString &kind) const
{
    // Newest first, ended sessions included.
    for (auto it = m_order.crbegin(); it != m_order.crend(); ++it) {
        const Session *s = session(*it);
        if (s && s->kind == kind)
            return s;
    }
    return nullptr;
}

peer::CameraChild *LiveSessionPlayer::lastCamera() const
{
    const Session *s = lastSessionOf(QStringLiteral("camera"));
    // Null for a relayed session, which has no peer.
    return s && s->child ? s->child->findChild<peer::CameraChild *>() : nullptr;
}

peer::TalkChild *LiveSessionPlayer::lastTalk() const
{
    const Session *s = lastSessionOf(QStringLiteral("talk"));
    return s && s->child ? s->child->findChild<peer::TalkChild *>() : nullptr;
}
