/*
 * Turns decoded video samples into the QImage the UI reads. The sink registered in attach() runs
 * for each sample: it converts the picture, leaves it in the shared Slot and posts takeFrame()
 * through UiPost, which moves it into m_frame and emits the signals. The Slot's mutex guards the
 * picture and the posted flag, which both sides use; m_frame, m_track and the counters belong to
 * the renderer's own thread. Changing the source goes through attach(), which removes the old sink
 * before adding a new one.
 */
#include "platform/webrtc/video_renderer.h"

#include "platform/webrtc/track_source_p.h"
#include "platform/webrtc/ui_post_p.h"

#include <gst/video/video.h>

namespace webrtc {

// The newest converted picture, written on the streaming thread.
struct VideoRenderer::Slot {
    std::mutex mutex;
    QImage latest;
    // True while a takeFrame() is queued and has not yet run, so the sink does not queue a second
    // one.
    bool posted = false;
    quint64 generation = 0;
    // Kept between samples and rebuilt only when the input format changes; convert() runs without
    // the mutex, so only the sink callback may use it and inInfo.
    GstVideoConverter *converter = nullptr;
    GstVideoInfo inInfo;

    ~Slot()
    {
        if (converter)
            gst_video_converter_free(converter);
    }

    // Converts any raw format to 32-bit RGB for painting.
    QImage convert(GstSample *sample)
    {
        GstVideoInfo info;
        if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)))
            return {};
        // A camera that switches from 640x480 to 1280x720 in mid-stream lands here again, because
        // the converter is bound to one input and output format.
        if (!converter || !gst_video_info_is_equal(&info, &inInfo)) {
            if (converter)
                gst_video_converter_free(converter);
            GstVideoInfo out;
            // BGRx is the byte order of QImage::Format_RGB32 in little-endian memory, so the
            // converter can write straight into the image.
            gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGRx, GST_VIDEO_INFO_WIDTH(&info),
                                      GST_VIDEO_INFO_HEIGHT(&info));
            // The converter refuses to change the frame rate: the output keeps it.
            GST_VIDEO_INFO_FPS_N(&out) = GST_VIDEO_INFO_FPS_N(&info);
            GST_VIDEO_INFO_FPS_D(&out) = GST_VIDEO_INFO_FPS_D(&info);
            converter = gst_video_converter_new(&info, &out, nullptr);
            inInfo = info;
        }
        QImage image(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info), QImage::Format_RGB32);
        GstVideoFrame in;
        if (!gst_video_frame_map(&in, &info, gst_sample_get_buffer(sample), GST_MAP_READ))
            return {};
        GstVideoInfo outInfo;
        gst_video_info_set_format(&outInfo, GST_VIDEO_FORMAT_BGRx, image.width(), image.height());
        // Rows must start where QImage expects them, so the stride comes from the image.
        GST_VIDEO_INFO_PLANE_STRIDE(&outInfo, 0) = int(image.bytesPerLine());
        // Wraps the image's own pixels without a copy. No free function is given, so dropping the
        // buffer leaves the memory to the image, which must outlive it.
        GstBuffer *wrapped = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_NO_SHARE, image.bits(), image.sizeInBytes(), 0,
                                                         image.sizeInBytes(), nullptr, nullptr);
        GstVideoFrame outFrame;
        if (converter && gst_video_frame_map(&outFrame, &outInfo, wrapped, GST_MAP_WRITE)) {
            gst_video_converter_frame(converter, &in, &outFrame);
            gst_video_frame_unmap(&outFrame);
        }
        gst_buffer_unref(wrapped);
        gst_video_frame_unmap(&in);
        return image;
    }
};

VideoRenderer::VideoRenderer(QObject *parent)
    : QObject(parent), m_post(std::make_shared<UiPost>(this)), m_slot(std::make_shared<Slot>())
{
}

VideoRenderer::~VideoRenderer()
{
    // Detaching first cancels any takeFrame() already queued; then the sink is taken off the
    // track.
    m_post->detach();
    attach(nullptr);
}

bool VideoRenderer::setSource(const std::shared_ptr<MediaStream> &stream, const QString &videoTrackId)
{
    if (!stream) {
        clear();
        return true;
    }
    std::shared_ptr<MediaStreamTrack> track;
    // With no id, a stream without video tracks is still accepted: track stays null and the call
    // returns true.
    if (videoTrackId.isEmpty()) {
        const auto video = stream->videoTracks();
        track = video.isEmpty() ? nullptr : video.first();
    } else {
        track = stream->trackById(videoTrackId);
        if (track && track->kind() != MediaKind::Video)
            track.reset();
    }
    // Returns before m_stream or the sink is touched, so what was attached until now stays
    // attached.
    if (!videoTrackId.isEmpty() && !track)
        return false;
    m_stream = stream;
    attach(track);
    return true;
}

// A null or non-video track detaches the present one; the last picture stays in m_frame, unlike
// after clear().
void VideoRenderer::setTrack(const std::shared_ptr<MediaStreamTrack> &track)
{
    m_stream.reset();
    attach(track && track->kind() == MediaKind::Video ? track : nullptr);
}

void VideoRenderer::clear()
{
    m_stream.reset();
    attach(nullptr);
    // The signals go out only if there was a picture, so a second clear() is silent.
    if (!m_frame.isNull()) {
        m_frame = QImage();
        Q_EMIT videoSizeChanged(QSize());
        Q_EMIT frameChanged();
    }
}

void VideoRenderer::attach(const std::shared_ptr<MediaStreamTrack> &track)
{
    // Setting the same track again keeps its sink and first-frame state. Null goes on, so that a
    // pending picture is dropped even when no track was attached.
    if (track == m_track && track)
        return;
    if (m_track && m_sinkHandle)
        m_track->source()->removeSink(m_sinkHandle);
    m_sinkHandle = 0;
    m_track = track;
    m_firstFrame = false;
    {
        // A takeFrame() already queued for the old track then finds a null image and does nothing.
        // The posted flag is left alone because that call will still run and reset it.
        std::lock_guard lock(m_slot->mutex);
        ++m_slot->generation;
        m_slot->latest = QImage();
    }
    if (!track)
        return;
    // The callback holds weak pointers, so a sink does not keep the slot or the post alive after
    // the renderer has gone.
    std::weak_ptr<Slot> weakSlot = m_slot;
    std::weak_ptr<UiPost> weakPost = m_post;
    m_sinkHandle = track->source()->addSink([weakSlot, weakPost, this](GstSample *sample) {
        auto slot = weakSlot.lock();
        auto post = weakPost.lock();
        if (!slot || !post)
            return;
        QImage image = slot->convert(sample);
        if (image.isNull())
            return;
        std::lock_guard lock(slot->mutex);
        slot->latest = std::move(image);
        // If three pictures arrive before the UI thread gets round to it, one takeFrame() runs and
        // shows the third; framesRendered() then rises by one, not three.
        if (!slot->posted) {
            slot->posted = true;
            post->post([this] { takeFrame(); });
        }
    });
}

void VideoRenderer::takeFrame()
{
    QImage image;
    {
        std::lock_guard lock(m_slot->mutex);
        // Cleared under the same lock that takes the picture, so a picture arriving just
        // afterwards posts a new call and is not left waiting.
        m_slot->posted = false;
        image = std::exchange(m_slot->latest, QImage());
    }
    if (image.isNull() || !m_track)
        return;
    // The new picture is stored before any signal, so slots that read frame() or videoSize() see
    // it. On a size change videoSizeChanged comes before frameChanged.
    const QSize before = m_frame.size();
    m_frame = std::move(image);
    ++m_frames;
    if (!m_firstFrame) {
        m_firstFrame = true;
        Q_EMIT firstFrameRendered();
    }
    if (m_frame.size() != before)
        Q_EMIT videoSizeChanged(m_frame.size());
    Q_EMIT frameChanged();
}

} // namespace webrtc
