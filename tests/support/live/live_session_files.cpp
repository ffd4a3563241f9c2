// The files side of the live-session player: a ChildFileServer on each
// session's "files" and "ctl" channels.
#include "tests/support/live/live_session_player.h"

#include "platform/webrtc/data_channel.h"
#include "tests/support/peer/child_file_server.h"

void LiveSessionPlayer::attachFiles(const QString &sid, webrtc::DataChannel *channel)
{
    const QString label = channel->label();
    // Without a root folder no channel is served.
    if (m_filesRoot.isEmpty() || (label != QLatin1String("files") && label != QLatin1String("ctl")))
        return;
    // One server per session and label, under a key such as "rc-1/files"; a channel whose key
    // already has a server gets no second one.
    const QString key = sid + QLatin1Char('/') + label;
    if (m_fileServers.value(key))
        return;
    using Role = peer::ChildFileServer::Role;
    auto *server = new peer::ChildFileServer(channel, m_filesRoot, label == QLatin1String("files") ? Role::Files : Role::Ctl, this);
    // The hook gets the server before fileServer() can return it.
    if (m_fileSetup)
        m_fileSetup(*server);
    m_fileServers.insert(key, server);
}

peer::ChildFileServer *LiveSessionPlayer::fileServer(const QString &sid, const QString &label) const
{
    return m_fileServers.value(sid + QLatin1Char('/') + label);
}

peer::ChildFileServer *LiveSessionPlayer::lastFileServer(const QString &label) const
{
    // Looks only at the newest session; for an older one, call fileServer() with its sid.
    const Session *s = lastSession();
    return s ? fileServer(s->sid, label) : nullptr;
}
