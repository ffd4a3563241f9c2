/*
 * Forwards track calls to the shared TrackSource, so several MediaStreamTrack objects over one
 * source see the same enabled and ended state.
 */
#include "platform/webrtc/media_stream_track.h"

#include "platform/webrtc/track_source_p.h"

namespace webrtc {

// The source must not be null, since the accessors dereference it directly.
MediaStreamTrack::MediaStreamTrack(std::shared_ptr<TrackSource> source) : m_source(std::move(source)) { }

QString MediaStreamTrack::id() const { return m_source->id(); }
MediaKind MediaStreamTrack::kind() const { return m_source->kind(); }
QString MediaStreamTrack::label() const { return m_source->label(); }
bool MediaStreamTrack::enabled() const { return m_source->enabled(); }
void MediaStreamTrack::setEnabled(bool on) { m_source->setEnabled(on); }
void MediaStreamTrack::stop() { m_source->stop(); }
bool MediaStreamTrack::isEnded() const { return m_source->ended(); }

QString kindName(MediaKind kind)
{
    return kind == MediaKind::Audio ? QStringLiteral("audio") : QStringLiteral("video");
}

} // namespace webrtc
