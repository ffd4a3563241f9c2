/*
 * Keeps tracks in insertion order, at most one per id, and answers lookups with linear scans that
 * return copies of the shared pointers.
 */
#include "platform/webrtc/media_stream.h"

namespace webrtc {

MediaStream::MediaStream(QString id) : m_id(std::move(id)) { }

QList<std::shared_ptr<MediaStreamTrack>> MediaStream::audioTracks() const
{
    QList<std::shared_ptr<MediaStreamTrack>> out;
    for (const auto &t : m_tracks)
        if (t->kind() == MediaKind::Audio)
            out << t;
    return out;
}

QList<std::shared_ptr<MediaStreamTrack>> MediaStream::videoTracks() const
{
    QList<std::shared_ptr<MediaStreamTrack>> out;
    for (const auto &t : m_tracks)
        if (t->kind() == MediaKind::Video)
            out << t;
    return out;
}

std::shared_ptr<MediaStreamTrack> MediaStream::trackById(const QString &id) const
{
    for (const auto &t : m_tracks)
        if (t->id() == id)
            return t;
    // An unknown id gives a null pointer, which addTrack relies on to recognise a new track.
    return {};
}

void MediaStream::addTrack(const std::shared_ptr<MediaStreamTrack> &track)
{
    if (track && !trackById(track->id()))
        m_tracks << track;
}

// Only drops the stream's share of the track; unlike dispose, it does not stop it.
void MediaStream::removeTrack(const QString &id)
{
    m_tracks.removeIf([&](const auto &t) { return t->id() == id; });
}

void MediaStream::dispose()
{
    for (const auto &t : std::as_const(m_tracks))
        t->stop();
    m_tracks.clear();
}

} // namespace webrtc
