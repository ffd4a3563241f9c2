// Timestamps of the audio the layer sends: from the sample count, following
// drift between the capture's clock and the connection's pipeline.
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/rtp_transceiver.h"
#include "platform/webrtc/send_branch_p.h"
#include "tests/platform/webrtc/element_taps.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/peer/loopback_signalling.h"
#include "tests/support/run_task.h"

#include <gst/gst.h>

#include <QRandomGenerator>
#include <QTest>
#include <map>
#include <mutex>
#include <vector>

using namespace webrtc;
using peer::ChildPeer;
using peer::LoopbackSignalling;
using tlmtest::runTask;

namespace {

// RTP timestamps leaving every Opus payloader made while it is alive,
// one list per payloader.
struct PayloaderTaps {
    // The fewest timestamps any payloader sent so far (0 before any).
    size_t fewest()
    {
        std::lock_guard lock(mutex);
        size_t n = stamps.empty() ? 0 : SIZE_MAX;
        for (auto &[pay, list] : stamps)
            n = std::min(n, list.size());
        return n;
    }

    static GstPadProbeReturn onBuffer(GstPad *pad, GstPadProbeInfo *info, gpointer user)
    {
        auto *self = static_cast<PayloaderTaps *>(user);
        GstMapInfo map;
        GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ))
            return GST_PAD_PROBE_OK;
        if (map.size >= 12) {
            const quint32 ts = quint32(map.data[4]) << 24 | quint32(map.data[5]) << 16 | quint32(map.data[6]) << 8 | map.data[7];
            std::lock_guard lock(self->mutex);
            self->stamps[GST_PAD_PARENT(pad)].push_back(ts);
        }
        gst_buffer_unmap(buffer, &map);
        return GST_PAD_PROBE_OK;
    }

    std::mutex mutex;
    std::map<GstElement *, std::vector<quint32>> stamps;
    ElementTaps taps{[this](ElementTaps &t, GstElement *element) {
        if (g_strcmp0(ElementTaps::factoryOf(element), "rtpopuspay") != 0)
            return;
        {
            std::lock_guard lock(mutex);
            stamps[element];
        }
        t.probe(element, "src", GST_PAD_PROBE_TYPE_BUFFER, &PayloaderTaps::onBuffer, this);
    }};
};

} // namespace

class TestPlatformAudioTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void sampleClockFollowsDrift_data();
    void sampleClockFollowsDrift();
    void sentAudioStepsByTheSampleCount_data();
    void sentAudioStepsByTheSampleCount();

private:
    std::unique_ptr<MediaEngine> m_engine;
    int m_baseline = 0;
};

void TestPlatformAudioTime::initTestCase()
{
    m_engine = std::make_unique<MediaEngine>(peer::testEngineOptions());
    m_baseline = MediaEngine::liveObjectCount();
}

void TestPlatformAudioTime::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(MediaEngine::liveObjectCount(), m_baseline, TLM_CONDITION_WAIT_MS);
}

void TestPlatformAudioTime::sampleClockFollowsDrift_data()
{
    QTest::addColumn<double>("captureRate"); // capture clock speed / pipeline clock speed
    QTest::addColumn<int>("jitterMs");       // arrival scheduling jitter, either way
    QTest::addColumn<int>("stallMs");        // one pause of the capture halfway
    QTest::addColumn<bool>("steady");        // no re-anchor, no drop expected
    QTest::newRow("same clock, loaded machine") << 1.0 << 40 << 0 << true;
    QTest::newRow("capture 0.5 % slow") << 0.995 << 10 << 0 << false;
    QTest::newRow("capture 0.5 % fast") << 1.005 << 10 << 0 << false;
    QTest::newRow("capture stalls 1 s") << 1.0 << 5 << 1000 << false;
}

void TestPlatformAudioTime::sampleClockFollowsDrift()
{
    QFETCH(double, captureRate);
    QFETCH(int, jitterMs);
    QFETCH(int, stallMs);
    QFETCH(bool, steady);
    constexpr int kRate = 48000;
    constexpr guint64 kSamples = 480;                    // 10 ms buffers
    constexpr int kBuffers = 10 * 60 * 100;              // ten minutes
    const GstClockTime start = 3 * GST_SECOND;
    QRandomGenerator random(7);
    SampleClock clock;
    GstClockTime last = GST_CLOCK_TIME_NONE, lastEnd = 0;
    int sent = 0;
    for (int k = 0; k < kBuffers; ++k) {
        const double due = k * 0.010 / captureRate + (stallMs && k >= kBuffers / 2 ? stallMs / 1000.0 : 0);
        const double jitter = jitterMs ? (random.bounded(2 * jitterMs + 1) - jitterMs) / 1000.0 : 0;
        const GstClockTime now = start + GstClockTime(std::max(0.0, due + jitter) * GST_SECOND);
        const SampleClock::Stamp s = clock.stamp(now, kSamples, kRate);
        if (!GST_CLOCK_TIME_IS_VALID(s.pts))
            continue;
        ++sent;
        QCOMPARE(s.duration, 10 * GST_MSECOND);
        if (GST_CLOCK_TIME_IS_VALID(last)) {
            // Contiguous unless marked, never backwards.
            if (!s.discont)
                QCOMPARE(s.pts, lastEnd);
            QVERIFY(s.pts >= lastEnd);
        }
        // Within the bound of the pipeline's clock (jitter aside).
        const qint64 off = qint64(s.pts) - qint64(now);
        QVERIFY2(std::abs(off) <= qint64(SampleClock::kDriftBound + (jitterMs + 10) * GST_MSECOND),
                 qPrintable(QStringLiteral("buffer %1 off by %2 ms").arg(k).arg(off / 1e6)));
        last = s.pts;
        lastEnd = s.pts + s.duration;
    }
    if (steady) {
        QCOMPARE(clock.reanchors(), 0);
        QCOMPARE(clock.drops(), 0);
        QCOMPARE(sent, kBuffers);
    } else {
        QVERIFY(clock.reanchors() + clock.drops() > 0);
        // A 0.5 % drift over ten minutes is 3 s: followed by a few re-anchors
        // or about 300 dropped buffers, not by a correction per buffer.
        QVERIFY2(clock.reanchors() <= 30, qPrintable(QString::number(clock.reanchors())));
        QVERIFY2(clock.drops() <= 400, qPrintable(QString::number(clock.drops())));
    }
}

void TestPlatformAudioTime::sentAudioStepsByTheSampleCount_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("tone") << true;
    QTest::newRow("disabled track sends silence") << false;
}

void TestPlatformAudioTime::sentAudioStepsByTheSampleCount()
{
    QFETCH(bool, enabled);
    PayloaderTaps taps;
    auto mic = runTask(m_engine->getUserMedia(MediaConstraints{}));
    mic->audioTracks().first()->setEnabled(enabled);
    {
        auto parent = m_engine->createPeerConnection();
        ChildPeer child(*m_engine);
        child.setSendAudio(true); // the child double sends through the layer too
        LoopbackSignalling signalling(*parent, child);
        parent->addTransceiver(MediaKind::Audio,
                               {TransceiverDirection::SendRecv, mic->audioTracks().first(), {mic}, {}});
        runTask(signalling.offer());
        QTRY_COMPARE_WITH_TIMEOUT(parent->connectionState(), PeerConnectionState::Connected, TLM_CONDITION_WAIT_MS);
        // Three seconds of 20 ms packets from each side once the stream runs
        // (while the connection starts, its queue may drop what it cannot
        // send yet, and the timestamps then jump over that time once).
        constexpr size_t kStart = 25;
        QTRY_VERIFY_WITH_TIMEOUT(taps.fewest() >= kStart + 150, 20000);
        std::lock_guard lock(taps.mutex);
        QCOMPARE(taps.stamps.size(), size_t(2));
        for (auto &[pay, list] : taps.stamps) {
            QString steps;
            bool exact = true;
            for (size_t i = kStart + 1; i < list.size(); ++i) {
                const quint32 step = list[i] - list[i - 1];
                exact = exact && step == 960;
                if (step != 960 && steps.size() < 200)
                    steps += QStringLiteral(" %1@%2").arg(step).arg(i);
            }
            QVERIFY2(exact, qPrintable(QStringLiteral("uneven steps:") + steps));
        }
        parent->close();
        child.close();
    }
    mic->dispose();
}

QTEST_GUILESS_MAIN(TestPlatformAudioTime)
#include "tst_platform_audiotime.moc"
