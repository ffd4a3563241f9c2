// Echo cancellation of the microphone: the dsp of the capture pipeline, the
// probe it reads, and the received audio copied into that probe as it is
// played, on real pipelines.
#include "platform/webrtc/echo_probe_p.h"
#include "platform/webrtc/live_objects_p.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/rtp_sender.h"
#include "platform/webrtc/rtp_transceiver.h"
#include "platform/webrtc/track_source_p.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/peer/loopback_signalling.h"
#include "tests/support/run_task.h"

#include <gst/gst.h>

#include <QTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>
#include <mutex>

using namespace webrtc;
using peer::ChildPeer;
using peer::LoopbackSignalling;
using tlmtest::runTask;

namespace {

// The most of an echo's power the canceller may leave, once adapted.
constexpr double kCancelledShare = 0.5;

bool boolProperty(GstElement *element, const char *name)
{
    gboolean value = FALSE;
    g_object_get(element, name, &value, nullptr);
    return value;
}

QByteArray probeNameOf(GstElement *dsp)
{
    gchar *name = nullptr;
    g_object_get(dsp, "probe", &name, nullptr);
    const QByteArray out(name);
    g_free(name);
    return out;
}

// Counts the samples (mono) an echo probe takes in.
struct ProbeInput {
    explicit ProbeInput(GstElement *probe) : pad(gst_element_get_static_pad(probe, "sink"))
    {
        id = gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad *, GstPadProbeInfo *info, gpointer user) {
                *static_cast<std::atomic<qint64> *>(user) += gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info)) / 2;
                return GST_PAD_PROBE_OK;
            },
            &samples, nullptr);
    }
    ~ProbeInput()
    {
        gst_pad_remove_probe(pad, id);
        gst_object_unref(pad);
    }
    GstPad *pad;
    gulong id = 0;
    std::atomic<qint64> samples{0};
};

// What the microphone delivers (after its dsp), handed to `take` buffer by
// buffer on the capture's thread, while it lives.
class MicSamples {
public:
    MicSamples(std::shared_ptr<TrackSource> source, std::function<void(const qint16 *, gsize)> take)
        : m_source(std::move(source))
    {
        m_handle = m_source->addSink([take = std::move(take)](GstSample *sample) {
            GstMapInfo map;
            GstBuffer *buffer = gst_sample_get_buffer(sample);
            if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ))
                return;
            take(reinterpret_cast<const qint16 *>(map.data), map.size / 2);
            gst_buffer_unmap(buffer, &map);
        });
    }
    ~MicSamples() { m_source->removeSink(m_handle); }

private:
    std::shared_ptr<TrackSource> m_source;
    int m_handle = 0;
};

// The mean square of what the microphone delivers, and how many samples,
// since the last take().
struct MicMeter {
    explicit MicMeter(std::shared_ptr<TrackSource> source)
        : samplesIn(std::move(source), [this](const qint16 *pcm, gsize n) {
              double sum = 0;
              for (gsize i = 0; i < n; ++i)
                  sum += double(pcm[i]) * pcm[i];
              std::lock_guard lock(mutex);
              squares += sum;
              samples += n;
          })
    {
    }
    double take()
    {
        std::lock_guard lock(mutex);
        const double mean = samples ? squares / double(samples) : 0;
        squares = 0;
        samples = 0;
        return mean;
    }
    quint64 count()
    {
        std::lock_guard lock(mutex);
        return samples;
    }
    std::mutex mutex;
    double squares = 0;
    quint64 samples = 0;
    MicSamples samplesIn; // last: gone before what it writes
};

// The power of one tone in what the microphone delivers, per block of
// 100 ms (Hann-windowed Goertzel, so a tone 200 Hz away does not leak in),
// summed since the last take().
struct ToneMeter {
    ToneMeter(std::shared_ptr<TrackSource> source, double hz)
        : frequency(hz), samplesIn(std::move(source), [this](const qint16 *pcm, gsize n) {
              std::lock_guard lock(mutex);
              for (gsize i = 0; i < n; ++i) {
                  block.push_back(pcm[i]);
                  if (block.size() == kBlock) {
                      power += blockPower();
                      block.clear();
                  }
              }
          })
    {
    }
    double blockPower() const
    {
        const double c = 2 * std::cos(2 * M_PI * frequency / 48000);
        double s1 = 0, s2 = 0;
        for (size_t n = 0; n < kBlock; ++n) {
            const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(n) / double(kBlock - 1));
            const double s0 = block[n] * hann + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return s1 * s1 + s2 * s2 - c * s1 * s2;
    }
    double take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(power, 0.0);
    }
    static constexpr size_t kBlock = 4800;
    double frequency;
    std::mutex mutex;
    std::vector<double> block;
    double power = 0;
    MicSamples samplesIn; // last: gone before what it writes
};

// A remote voice played in a connection's playback format and tapped as a
// connection's playback is, into the far end of `mic`.
struct FarVoice {
    FarVoice(const std::shared_ptr<TrackSource> &mic, int hz, double volume)
    {
        const QByteArray playback = "audiotestsrc is-live=true wave=sine samplesperbuffer=960 freq=" + QByteArray::number(hz)
                                    + " volume=" + QByteArray::number(volume) + " ! audioconvert ! " + kEchoFormat
                                    + " ! fakesink name=out sync=false";
        GError *error = nullptr;
        pipeline = gst_parse_launch(playback.constData(), &error);
        g_clear_error(&error);
        if (!pipeline)
            return;
        auto slot = std::make_shared<EchoProbeSlot>();
        slot->set(mic->echoFarEnd());
        GstElement *out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
        GstPad *played = gst_element_get_static_pad(out, "sink");
        tapPlayback(played, slot);
        gst_object_unref(played);
        gst_object_unref(out);
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
    }
    ~FarVoice()
    {
        if (!pipeline)
            return;
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
    GstElement *pipeline = nullptr;
};

// The quietest half second of `take` over four, after two seconds in which
// the canceller adapts (again after a hiccup of a loaded machine), as a
// share of `alone`, one per meter.
template<typename Meter>
std::vector<double> quietestShares(std::vector<Meter *> meters, const std::vector<double> &alone)
{
    QTest::qWait(2000);
    for (Meter *m : meters)
        m->take();
    std::vector<double> shares(meters.size(), 1e9);
    for (int i = 0; i < 8; ++i) {
        QTest::qWait(500);
        for (size_t k = 0; k < meters.size(); ++k)
            shares[k] = std::min(shares[k], meters[k]->take() / alone[k]);
    }
    return shares;
}

MediaConstraints microphone(bool echo, bool noise = true, bool gain = false)
{
    MediaConstraints c;
    c.audioConstraints = {echo, noise, gain};
    return c;
}

std::shared_ptr<TrackSource> sourceOf(const std::shared_ptr<MediaStream> &mic)
{
    return mic->audioTracks().first()->source();
}

quint64 audioPacketsReceived(PeerConnection &pc)
{
    quint64 sum = 0;
    for (const QVariantMap &r : runTask(pc.getStats()))
        if (r.value(QStringLiteral("type")) == QLatin1String("inbound-rtp")
            && r.value(QStringLiteral("kind")) == QLatin1String("audio"))
            sum += r.value(QStringLiteral("packetsReceived")).toULongLong();
    return sum;
}

// A parent connection sending `mic` (none yet when null) and a child
// double sending a tone back.
struct AudioPair {
    AudioPair(MediaEngine &engine, const std::shared_ptr<MediaStream> &mic)
        : parent(engine.createPeerConnection()), child(engine), signalling(*parent, child)
    {
        child.setSendAudio(true);
        TransceiverInit init{TransceiverDirection::SendRecv, {}, {}, {}};
        if (mic)
            init = {TransceiverDirection::SendRecv, mic->audioTracks().first(), {mic}, {}};
        audio = parent->addTransceiver(MediaKind::Audio, init);
    }
    bool playing() { return audioPacketsReceived(*parent) > 20; }
    std::unique_ptr<PeerConnection> parent;
    ChildPeer child;
    LoopbackSignalling signalling;
    RtpTransceiver *audio = nullptr;
};

} // namespace

class TestPlatformEcho : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void microphonePipelineFollowsTheConstraints_data();
    void microphonePipelineFollowsTheConstraints();
    void receivedAudioReachesTheCanceller_data();
    void receivedAudioReachesTheCanceller();
    void everyStreamFeedsTheCanceller();
    void playedToneIsCancelled_data();
    void playedToneIsCancelled();
    void everyParticipantsEchoIsCancelled();

private:
    std::unique_ptr<MediaEngine> m_engine;
    int m_baseline = 0;
};

void TestPlatformEcho::initTestCase()
{
    m_engine = std::make_unique<MediaEngine>(peer::testEngineOptions());
    m_baseline = MediaEngine::liveObjectCount();
    for (const char *name : {"webrtcdsp", "webrtcechoprobe"}) {
        GstElementFactory *factory = gst_element_factory_find(name);
        if (!factory)
            QSKIP("webrtcdsp and webrtcechoprobe are not installed");
        gst_object_unref(factory);
    }
}

void TestPlatformEcho::cleanup()
{
    // Capture pipelines, probes and connections are all released.
    QTRY_COMPARE_WITH_TIMEOUT(MediaEngine::liveObjectCount(), m_baseline, TLM_CONDITION_WAIT_MS);
}

void TestPlatformEcho::microphonePipelineFollowsTheConstraints_data()
{
    QTest::addColumn<bool>("echo");
    QTest::addColumn<bool>("noise");
    QTest::addColumn<bool>("gain");
    QTest::addColumn<bool>("dsp");
    QTest::newRow("calls: echo and noise") << true << true << false << true;
    QTest::newRow("talk: echo, noise and gain") << true << true << true << true;
    QTest::newRow("echo only") << true << false << false << true;
    QTest::newRow("noise only") << false << true << false << true;
    QTest::newRow("nothing asked") << false << false << false << false;
}

void TestPlatformEcho::microphonePipelineFollowsTheConstraints()
{
    QFETCH(bool, echo);
    QFETCH(bool, noise);
    QFETCH(bool, gain);
    QFETCH(bool, dsp);
    // getUserMedia returns once the first processed sample arrived: the dsp
    // found its probe and negotiated.
    auto mic = runTask(m_engine->getUserMedia(microphone(echo, noise, gain)));
    std::shared_ptr<TrackSource> source = sourceOf(mic);
    std::shared_ptr<EchoFarEnd> farEnd = source->echoFarEnd();
    QCOMPARE(farEnd != nullptr, echo);
    GstElement *processing = findByFactory(source->capture(), "webrtcdsp");
    QCOMPARE(processing != nullptr, dsp);
    if (processing) {
        QCOMPARE(boolProperty(processing, "echo-cancel"), echo);
        QCOMPARE(boolProperty(processing, "noise-suppression"), noise);
        QCOMPARE(boolProperty(processing, "gain-control"), gain);
        if (echo) {
            QCOMPARE(probeNameOf(processing), farEnd->probeName());
            QCOMPARE(QByteArray(GST_OBJECT_NAME(gst_element_get_factory(farEnd->probe()))),
                     QByteArray("webrtcechoprobe"));
        }
        gst_object_unref(processing);
    }
    // Before any call the probe takes nothing in, and the dsp runs all the same.
    std::unique_ptr<ProbeInput> probed(farEnd ? new ProbeInput(farEnd->probe()) : nullptr);
    MicMeter meter(source);
    QTRY_VERIFY_WITH_TIMEOUT(meter.count() > 48000 / 2, TLM_CONDITION_WAIT_MS);
    if (probed)
        QCOMPARE(probed->samples.load(), qint64(0));
    probed.reset();
    farEnd.reset();
    mic->dispose();
}

void TestPlatformEcho::receivedAudioReachesTheCanceller_data()
{
    QTest::addColumn<int>("micFirstMs");
    QTest::newRow("call at once") << 0;
    QTest::newRow("call long after the microphone started") << 3000;
    QTest::newRow("microphone opened while the call plays") << -1;
}

void TestPlatformEcho::receivedAudioReachesTheCanceller()
{
    QFETCH(int, micFirstMs);
    std::shared_ptr<MediaStream> mic;
    if (micFirstMs >= 0) {
        mic = runTask(m_engine->getUserMedia(microphone(true)));
        QTest::qWait(micFirstMs);
    }
    GstElement *watched = nullptr;
    {
        AudioPair pair(*m_engine, mic);
        runTask(pair.signalling.offer());
        QTRY_VERIFY_WITH_TIMEOUT(pair.playing(), TLM_CONDITION_WAIT_MS);
        if (!mic) {
            // As a push-to-talk: the voice goes out once the parent speaks.
            mic = runTask(m_engine->getUserMedia(microphone(true)));
            runTask(pair.audio->sender()->replaceTrack(mic->audioTracks().first()));
        }
        std::shared_ptr<TrackSource> source = sourceOf(mic);
        GstElement *probe = source->echoFarEnd()->probe();
        watched = probe;
        g_object_add_weak_pointer(G_OBJECT(watched), reinterpret_cast<gpointer *>(&watched));
        GstElement *processing = findByFactory(source->capture(), "webrtcdsp");
        QVERIFY(processing);
        QVERIFY(boolProperty(processing, "echo-cancel"));
        gst_object_unref(processing);

        // The child's tone reaches the parent microphone's probe while the
        // microphone goes on through its canceller.
        ProbeInput probed(probe);
        MicMeter meter(source);
        QTRY_VERIFY_WITH_TIMEOUT(probed.samples > 48000 / 2, TLM_CONDITION_WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(meter.count() > 48000 / 2, TLM_CONDITION_WAIT_MS);
    }
    // The connection and the microphone gone, the probe is finalised.
    mic->dispose();
    mic.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!watched, TLM_CONDITION_WAIT_MS);
}

void TestPlatformEcho::everyStreamFeedsTheCanceller()
{
    // A group call: one microphone sent to two peers, both heard.
    auto mic = runTask(m_engine->getUserMedia(microphone(true)));
    {
        std::shared_ptr<EchoFarEnd> farEnd = sourceOf(mic)->echoFarEnd();
        auto first = std::make_unique<AudioPair>(*m_engine, mic);
        AudioPair second(*m_engine, mic);
        runTask(first->signalling.offer());
        runTask(second.signalling.offer());
        QTRY_VERIFY_WITH_TIMEOUT(first->playing() && second.playing(), TLM_CONDITION_WAIT_MS);

        // Over three seconds the probe takes in three seconds of sound: the
        // two streams mixed, not one after the other.
        ProbeInput probed(farEnd->probe());
        QTest::qWait(3000);
        const qint64 threeSeconds = 3 * 48000;
        QVERIFY2(probed.samples > threeSeconds / 2 && probed.samples < threeSeconds * 3 / 2,
                 qPrintable(QString::number(probed.samples.load())));

        // The first participant leaves: the other one's audio goes on.
        first.reset();
        const qint64 before = probed.samples;
        QTRY_VERIFY_WITH_TIMEOUT(probed.samples > before + 48000, TLM_CONDITION_WAIT_MS);
    }
    mic->dispose();
}

void TestPlatformEcho::playedToneIsCancelled_data()
{
    QTest::addColumn<bool>("echo");
    QTest::addColumn<double>("farEndVolume");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("far end plays the microphone's tone") << true << 0.2 << true;
    QTest::newRow("far end silent") << true << 0.0 << false;
    QTest::newRow("echo cancellation off") << false << 0.2 << false;
}

void TestPlatformEcho::playedToneIsCancelled()
{
    QFETCH(bool, echo);
    QFETCH(double, farEndVolume);
    QFETCH(bool, cancelled);
    // The test microphone is a 440 Hz tone; the same tone played is an echo
    // the canceller can take out. Only the canceller runs (no noise
    // suppression, no gain control), so nothing else changes the level.
    auto mic = runTask(m_engine->getUserMedia(microphone(echo, false, false)));
    {
        std::shared_ptr<TrackSource> source = sourceOf(mic);
        MicMeter meter(source);
        QTest::qWait(1000);
        const double alone = meter.take();
        QVERIFY(alone > 0);

        // Measured here: 20 to 30 dB less when idle, at least 7 dB less under
        // a full parallel test run; with nothing to cancel no half second is
        // quieter at all.
        FarVoice played(source, 440, farEndVolume);
        QVERIFY(played.pipeline);
        const double ratio = quietestShares<MicMeter>({&meter}, {alone}).front();
        if (cancelled)
            QVERIFY2(ratio < kCancelledShare, qPrintable(QString::number(ratio)));
        else
            QVERIFY2(ratio > 0.8, qPrintable(QString::number(ratio)));
    }
    mic->dispose();
}

void TestPlatformEcho::everyParticipantsEchoIsCancelled()
{
    // A group call with two others talking: the loudspeaker plays both, and
    // the microphone picks up both (its test source plays both tones). Each
    // one's echo is cancelled, not only the first heard.
    MediaEngineOptions options = peer::testEngineOptions();
    options.testToneHz = {440, 700};
    MediaEngine room(options);
    auto mic = runTask(room.getUserMedia(microphone(true, false, false)));
    {
        std::shared_ptr<TrackSource> source = sourceOf(mic);
        ToneMeter first(source, 440), second(source, 700);
        QTest::qWait(1000);
        const std::vector<double> alone{first.take(), second.take()};
        QVERIFY(alone[0] > 0 && alone[1] > 0);

        FarVoice one(source, 440, 0.2);
        FarVoice other(source, 700, 0.2);
        QVERIFY(one.pipeline && other.pipeline);
        const std::vector<double> shares = quietestShares<ToneMeter>({&first, &second}, alone);
        qInfo("residual echo: %.3f of the first participant, %.3f of the second", shares[0], shares[1]);
        // Each below the bound, and well below it: fed only the first one
        // heard, the canceller still damped the second to about 0.44 (its
        // suppressor), but cancelled it no further.
        for (double share : shares)
            QVERIFY2(share < kCancelledShare / 2, qPrintable(QString::number(share)));
    }
    mic->dispose();
}

QTEST_MAIN(TestPlatformEcho)
#include "tst_platform_echo.moc"
