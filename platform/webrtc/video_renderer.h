#pragma once

#include "platform/webrtc/media_stream.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <memory>

namespace webrtc {

class UiPost;

// Shows one video track: keeps its newest picture as a QImage and says when
// the first picture arrived and when the picture size changed. A VideoView
// paints it into a widget.
class VideoRenderer : public QObject {
    Q_OBJECT
public:
    explicit VideoRenderer(QObject *parent = nullptr);
    ~VideoRenderer() override;

    // Shows the stream's video track `videoTrackId` (its first video track when
    // empty). Returns false, showing nothing, when the stream has no such track.
    // A null stream clears the picture.
    bool setSource(const std::shared_ptr<MediaStream> &stream, const QString &videoTrackId = {});
    void setTrack(const std::shared_ptr<MediaStreamTrack> &track);
    void clear();
    std::shared_ptr<MediaStream> source() const { return m_stream; }

    QImage frame() const { return m_frame; }
    QSize videoSize() const { return m_frame.size(); }
    int videoWidth() const { return m_frame.width(); }
    int videoHeight() const { return m_frame.height(); }
    bool hasFirstFrame() const { return m_firstFrame; }
    quint64 framesRendered() const { return m_frames; }

Q_SIGNALS:
    // Once per source, when its first picture arrived.
    void firstFrameRendered();
    void videoSizeChanged(QSize size);
    void frameChanged();

private:
    struct Slot;
    void attach(const std::shared_ptr<MediaStreamTrack> &track);
    void takeFrame();

    std::shared_ptr<UiPost> m_post;
    std::shared_ptr<Slot> m_slot;
    std::shared_ptr<MediaStream> m_stream;
    std::shared_ptr<MediaStreamTrack> m_track;
    int m_sinkHandle = 0;
    QImage m_frame;
    bool m_firstFrame = false;
    quint64 m_frames = 0;
};

} // namespace webrtc
