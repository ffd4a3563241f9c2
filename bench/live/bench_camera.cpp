// Camera start → first picture over the whole path (camera session, family
// socket, the double's live-session player, a ChildPeer playing the child's
// camera), as a ratio to the media layer's own pair (offer → first frame,
// the same offer and child peer) in the same run. Beside the ratio it
// prints when each step of the camera's path was reached (medians, ms after
// start): the start at the double, "ready" at the session, the offer at
// the double, the child's answer, the connection. Both paths are waited
// for with the same event loop, which handles each event as it comes.
#include "bench/bench_runs.h"
#include "bench/bench_media_engines.h"
#include "bench/bench_support.h"
#include "app/live/camera_session.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/video_renderer.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/live/live_session_player.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/peer/loopback_signalling.h"
#include "tests/support/run_task.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>

using namespace webrtc;

namespace {

MediaEngine &engine()
{
    return parentEngine();
}

// Offer → first decoded picture between a parent connection and a ChildPeer,
// with what the camera offers (receive-only video, a two-way audio line
// that sends nothing, the "cam" channel) and the child's picture and tone.
double plainPairMs()
{
    auto parent = engine().createPeerConnection();
    peer::ChildPeer child(childEngine());
    child.setSendVideo(true);
    child.setSendAudio(true);
    peer::LoopbackSignalling signalling(*parent, child);
    parent->addTransceiver(MediaKind::Video, {TransceiverDirection::RecvOnly, {}, {}, {}});
    parent->addTransceiver(MediaKind::Audio, {TransceiverDirection::SendRecv, {}, {}, {RtpEncodingParameters{false}}});
    parent->createDataChannel(QStringLiteral("cam"));
    VideoRenderer renderer;
    QObject::connect(parent.get(), &PeerConnection::track, &renderer, [&](const TrackEvent &e) { renderer.setTrack(e.track); });
    QElapsedTimer clock;
    clock.start();
    tlmtest::runTask(signalling.offer());
    (void)benchsupport::waitUntil([&] { return renderer.hasFirstFrame(); }, 10000);
    const double ms = renderer.hasFirstFrame() ? clock.nsecsElapsed() / 1e6 : -1;
    parent->close();
    child.close();
    return ms;
}

// When each step of one camera run was reached, in ms after its start.
using Steps = std::map<std::string, double>;

// The camera session started → its first picture.
double cameraStartMs(SignedInSession &session, LiveSessionPlayer &player, Steps &steps)
{
    const ChildDevice *device = session.store().state().device(QStringLiteral("dev-pc-minh"));
    if (!device)
        return -1;
    CameraSession camera(session, engine(), *device);
    QElapsedTimer clock;
    const auto mark = [&](const char *step) {
        if (!steps.count(step))
            steps[step] = clock.nsecsElapsed() / 1e6;
    };
    QObject guard;
    QObject::connect(&player, &LiveSessionPlayer::frameReceived, &guard, [&](const QJsonObject &frame) {
        const QString op = frame.value("op").toString();
        if (op == QLatin1String("start"))
            mark("start_at_double");
        else if (frame.value("data").toObject().value("sdp").toObject().value("type") == QLatin1String("offer"))
            mark("offer_at_double");
    });
    QObject::connect(&player, &LiveSessionPlayer::sessionStarted, &guard, [&] {
        if (peer::ChildPeer *child = player.lastChild())
            QObject::connect(child, &peer::ChildPeer::answerReady, &guard, [&] { mark("answer_at_double"); });
    });
    QObject::connect(&camera, &CameraSession::changed, &guard, [&] {
        if (camera.stage() == QLatin1String("connecting"))
            mark("ready");
        if (camera.phase() == CamPhase::connected)
            mark("connected");
    });
    clock.start();
    camera.start();
    (void)benchsupport::waitUntil([&] { return camera.firstFrameSeen(); }, 15000);
    const double ms = camera.firstFrameSeen() ? clock.nsecsElapsed() / 1e6 : -1;
    tlmtest::runTask(camera.end());
    QTest::qWait(300);
    return ms;
}

using benchsupport::median;

void BM_CameraStartToFirstPicture(benchmark::State &state)
{
    RealtimeFixture fixture;
    auto session = fixture.makeSession(1.0);
    if (!fixture.isValid() || !fixture.connectSession(*session)) {
        state.SkipWithError("the family double did not come up");
        return;
    }
    LiveSessionPlayer player(*fixture.service, childEngine());
    // Warm-up: the first offer of the process makes the DTLS certificate.
    plainPairMs();
    for (auto _ : state) {
        std::vector<double> plain, camera;
        std::map<std::string, std::vector<double>> steps;
        for (int i = 0; i < 5; ++i) {
            plain.push_back(plainPairMs());
            Steps run;
            camera.push_back(cameraStartMs(*session, player, run));
            for (const auto &[step, ms] : run)
                steps[step].push_back(ms);
        }
        for (const auto &[step, ms] : steps)
            state.counters["camera_" + step + "_ms"] = median(ms);
        const double base = median(plain);
        const double whole = median(camera);
        state.counters["plain_pair_offer_to_frame_ms"] = base;
        state.counters["camera_start_to_picture_ms"] = whole;
        state.counters["ratio_to_plain_pair"] = base > 0 && whole > 0 ? whole / base : -1;
    }
    session->close();
}

} // namespace

BENCHMARK(BM_CameraStartToFirstPicture)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::runBenchmarks(argc, argv);
}
