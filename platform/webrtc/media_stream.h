#pragma once

#include "platform/webrtc/media_stream_track.h"

#include <QList>
#include <QString>
#include <memory>

namespace webrtc {

// A labelled group of tracks: what getUserMedia yields, or the stream a
// remote track belongs to.
class MediaStream {
public:
    explicit MediaStream(QString id);

    QString id() const { return m_id; }
    QList<std::shared_ptr<MediaStreamTrack>> tracks() const { return m_tracks; }
    QList<std::shared_ptr<MediaStreamTrack>> audioTracks() const;
    QList<std::shared_ptr<MediaStreamTrack>> videoTracks() const;
    std::shared_ptr<MediaStreamTrack> trackById(const QString &id) const;

    // Adding a track the stream already holds (same id) does nothing.
    void addTrack(const std::shared_ptr<MediaStreamTrack> &track);
    void removeTrack(const QString &id);

    // Stops every track and empties the stream.
    void dispose();

private:
    QString m_id;
    QList<std::shared_ptr<MediaStreamTrack>> m_tracks;
};

} // namespace webrtc
