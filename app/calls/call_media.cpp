#include "app/calls/call_media.h"

#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/media_stream.h"

#include <QLoggingCategory>

using namespace webrtc;

namespace {
Q_LOGGING_CATEGORY(lcMedia, "tlm.calls.media")

// The stream, or none when it cannot be opened.
QCoro::Task<std::shared_ptr<MediaStream>> openOrNone(MediaEngine &engine, MediaConstraints constraints, const char *what)
{
    try {
        std::shared_ptr<MediaStream> stream = co_await engine.getUserMedia(constraints);
        co_return stream;
    } catch (const std::exception &e) {
        qCInfo(lcMedia) << what << e.what();
    }
    co_return std::shared_ptr<MediaStream>();
}
} // namespace

QCoro::Task<CallMedia> openCallMedia(MediaEngine &engine, MediaConstraints constraints)
{
    MediaConstraints audio = constraints;
    audio.video = false;
    CallMedia media;
    if (!constraints.video) {
        // Awaited into a named value: a co_await inside a braced initialiser
        // is miscompiled by this compiler.
        std::shared_ptr<MediaStream> stream = co_await openOrNone(engine, audio, "microphone:");
        media.stream = std::move(stream);
        co_return media;
    }
    MediaConstraints video = constraints;
    video.audio = false;
    // Both start now; each is awaited in turn.
    auto microphone = openOrNone(engine, audio, "microphone:");
    auto camera = openOrNone(engine, video, "camera:");
    std::shared_ptr<MediaStream> stream = co_await std::move(microphone);
    std::shared_ptr<MediaStream> picture = co_await std::move(camera);
    if (!stream) {
        if (picture)
            picture->dispose();
        co_return media;
    }
    if (picture) {
        for (const auto &track : picture->videoTracks())
            stream->addTrack(track);
    }
    media.stream = std::move(stream);
    media.noCamera = !picture;
    co_return media;
}
