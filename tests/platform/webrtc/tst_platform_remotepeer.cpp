// The media layer as the parent, against child peers in other processes:
// headless Chromium (a browser-grade WebRTC stack, as the child devices run)
// and the child-peer program (this layer's own ChildPeer).
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/rtp_transceiver.h"
#include "platform/webrtc/video_renderer.h"
#include "platform/webrtc/webrtc_error.h"
#include "tests/platform/webrtc/element_taps.h"
#include "tests/support/browser/browser_peer.h"
#include "tests/support/peer/bulk_sender.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/peer/child_process.h"
#include "tests/support/peer/remote_child.h"
#include "tests/support/run_task.h"
#include "tests/support/required_tools.h"

#include <gst/gst.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <mutex>
#include <vector>

using namespace webrtc;
using tlmtest::runTask;

namespace {

// The loss bound the layer ships with, so the tests hold what callers get.
const int kLossBoundMs = MediaEngineOptions().peerLossTimeoutMs;

enum class Kind { Browser, ChildProgram };

// A parent connection and a child in another process, signalling through a relay.
struct Session {
    explicit Session(MediaEngine &engine) : parent(engine.createPeerConnection()), remote(*parent) { }
    std::unique_ptr<PeerConnection> parent;
    peer::RemoteChild remote;
    std::unique_ptr<peer::ChildLauncher> child;
    browser::BrowserPeer *browser = nullptr;
};

// The bytes peer::BulkSender (and the page) send: its SHA-256 for `total` bytes.
QByteArray patternSha256(qint64 total)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    quint32 seed = 0x12345678;
    for (qint64 done = 0; done < total; done += block.size()) {
        block.resize(qsizetype(std::min<qint64>(64 * 1024, total - done)));
        auto *words = reinterpret_cast<quint32 *>(block.data());
        for (qsizetype i = 0; i < block.size() / 4; ++i)
            words[i] = seed = seed * 1664525u + 1013904223u;
        hash.addData(block);
    }
    return hash.result();
}

quint64 framesDecoded(const StatsReport &report)
{
    quint64 sum = 0;
    for (const QVariantMap &r : report)
        if (r.value(QStringLiteral("type")) == QLatin1String("inbound-rtp")
            && r.value(QStringLiteral("kind")) == QLatin1String("video"))
            sum += r.value(QStringLiteral("framesDecoded")).toULongLong();
    return sum;
}

QString rtpmapNames(const QString &sdp)
{
    QStringList names;
    for (const QString &line : sdp.split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("a=rtpmap:")))
            names << line.section(QLatin1Char(' '), 1).section(QLatin1Char('/'), 0, 0).toUpper();
    return names.join(QLatin1Char(','));
}


// The tone the layer's test microphone plays, and the one the page sends back.
constexpr double kLayerToneHz = 440;
constexpr double kPageToneHz = 660;

// The strongest frequency between 200 and 1200 Hz of mono 48 kHz samples,
// to 1 Hz (Goertzel at every frequency of the range).
double peakHz(const std::vector<qint16> &pcm)
{
    double best = 0, bestPower = -1;
    for (double f = 200; f <= 1200; f += 1) {
        const double c = 2 * std::cos(2 * M_PI * f / 48000);
        double s1 = 0, s2 = 0;
        for (qint16 x : pcm) {
            const double s0 = x + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

// What this process's connections decode of received Opus: the samples of
// the packets that arrived and the time the decoder had to fill in (lost
// packets announced as gaps, or a jump in the packets' times), read before
// the decoder; and the last second of what is played, after it.
class DecodedAudio {
public:
    struct Count {
        double received = 0;  // samples, 48 kHz
        double concealed = 0; // samples, 48 kHz
    };

    Count count()
    {
        std::lock_guard lock(m_mutex);
        return m_count;
    }
    std::vector<qint16> lastSecond()
    {
        std::lock_guard lock(m_mutex);
        return m_last;
    }

private:
    static constexpr double kRate = 48000;

    // Before the decoder: a packet's time and length, or a gap it fills.
    static GstPadProbeReturn onPacket(GstPad *, GstPadProbeInfo *info, gpointer user)
    {
        auto *self = static_cast<DecodedAudio *>(user);
        GstClockTime start = GST_CLOCK_TIME_NONE, duration = GST_CLOCK_TIME_NONE;
        bool gap = false;
        if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
            GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
            start = GST_BUFFER_PTS(buffer);
            duration = GST_BUFFER_DURATION_IS_VALID(buffer) ? GST_BUFFER_DURATION(buffer) : 20 * GST_MSECOND;
        } else if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_GAP) {
            gst_event_parse_gap(GST_PAD_PROBE_INFO_EVENT(info), &start, &duration);
            gap = true;
        } else {
            return GST_PAD_PROBE_OK;
        }
        if (!GST_CLOCK_TIME_IS_VALID(duration))
            duration = 20 * GST_MSECOND;
        std::lock_guard lock(self->m_mutex);
        if (GST_CLOCK_TIME_IS_VALID(start) && GST_CLOCK_TIME_IS_VALID(self->m_end) && start > self->m_end + GST_MSECOND)
            self->m_count.concealed += double(start - self->m_end) * kRate / GST_SECOND;
        (gap ? self->m_count.concealed : self->m_count.received) += double(duration) * kRate / GST_SECOND;
        if (GST_CLOCK_TIME_IS_VALID(start))
            self->m_end = std::max(GST_CLOCK_TIME_IS_VALID(self->m_end) ? self->m_end : 0, start + duration);
        return GST_PAD_PROBE_OK;
    }
    // After the decoder, in the playback format (mono, 16 bits, 48 kHz).
    static GstPadProbeReturn onPlayed(GstPad *, GstPadProbeInfo *info, gpointer user)
    {
        auto *self = static_cast<DecodedAudio *>(user);
        GstMapInfo map;
        GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ))
            return GST_PAD_PROBE_OK;
        const auto *pcm = reinterpret_cast<const qint16 *>(map.data);
        std::lock_guard lock(self->m_mutex);
        self->m_last.insert(self->m_last.end(), pcm, pcm + map.size / 2);
        if (self->m_last.size() > size_t(kRate))
            self->m_last.erase(self->m_last.begin(), self->m_last.end() - qsizetype(kRate));
        gst_buffer_unmap(buffer, &map);
        return GST_PAD_PROBE_OK;
    }

    std::mutex m_mutex;
    Count m_count;
    GstClockTime m_end = GST_CLOCK_TIME_NONE;
    std::vector<qint16> m_last;
    ElementTaps m_taps{[this](ElementTaps &taps, GstElement *element) {
        const char *factory = ElementTaps::factoryOf(element);
        if (g_strcmp0(factory, "opusdec") == 0)
            taps.probe(element, "sink", GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                       &DecodedAudio::onPacket, this);
        else if (g_strcmp0(factory, "volume") == 0 && g_strcmp0(GST_OBJECT_NAME(element), "vol") == 0)
            taps.probe(element, "src", GST_PAD_PROBE_TYPE_BUFFER, &DecodedAudio::onPlayed, this);
    }};
};

// How the app's paths send the microphone.
enum class SendPath {
    Call,          // one sending and receiving audio section with the stream
    GroupCall,     // the same microphone to every participant, each its own connection
    Talk,          // addTrack on the live session's connection
    CameraTalkBack // an audio section made silent, the microphone put on it later
};

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(SendPath)

class TestPlatformRemotePeer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void connectsAndCarriesText_data();
    void connectsAndCarriesText();
    void bulkBothWaysByteExact_data();
    void bulkBothWaysByteExact();
    void pictureInTheNegotiatedCodec_data();
    void pictureInTheNegotiatedCodec();
    void refusedVideoLeavesTheParentStanding();
    void toneBothWaysWithoutConcealment_data();
    void toneBothWaysWithoutConcealment();
    void renegotiationDrivenByNegotiationNeeded_data();
    void renegotiationDrivenByNegotiationNeeded();
    void lostChildReportedWithinBound_data();
    void lostChildReportedWithinBound();
    void childCloseClosesParent_data();
    void childCloseClosesParent();
    void parentCloseClosesChildChannels_data();
    void parentCloseClosesChildChannels();

private:
    // Starts the child and connects with one open "ctl" channel; false with
    // `skip` set when Chromium cannot start here.
    bool connect(Session &session, Kind kind, QString *skip, DataChannel **ctl = nullptr);
    void kinds();

    std::unique_ptr<MediaEngine> m_engine;
};

void TestPlatformRemotePeer::initTestCase()
{
    // The parent's side receives with the jitter buffer the app ships, so what
    // it conceals of a browser's audio is what a parent would hear.
    MediaEngineOptions options = peer::testEngineOptions();
    options.receiverLatencyMs = MediaEngineOptions{}.receiverLatencyMs;
    m_engine = std::make_unique<MediaEngine>(options);
}

void TestPlatformRemotePeer::cleanup()
{
    QTRY_VERIFY_WITH_TIMEOUT(MediaEngine::liveObjectCount() == 0, TLM_CONDITION_WAIT_MS);
}

void TestPlatformRemotePeer::kinds()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("browser") << Kind::Browser;
    QTest::newRow("child program") << Kind::ChildProgram;
}

bool TestPlatformRemotePeer::connect(Session &s, Kind kind, QString *skip, DataChannel **ctl)
{
    if (kind == Kind::Browser) {
        auto b = std::make_unique<browser::BrowserPeer>();
        s.browser = b.get();
        s.child = std::move(b);
    } else {
        s.child = std::make_unique<peer::ChildProcess>();
    }
    const bool started = s.child->start(s.remote.relayUrl());
    if (started)
        (void)QTest::qWaitFor([&] { return s.remote.childConnected(); }, 20000);
    if (!s.remote.childConnected()) {
        *skip = s.child->failure();
        return kind == Kind::ChildProgram; // the program is part of this build: its failure is a fault
    }
    DataChannel *channel = s.parent->createDataChannel(QStringLiteral("ctl"));
    if (ctl)
        *ctl = channel;
    runTask(s.remote.offer());
    return QTest::qWaitFor([&] { return channel->state() == DataChannelState::Open; }, 20000)
           && QTest::qWaitFor([&] { return s.remote.channelState(QStringLiteral("ctl")) == QLatin1String("open"); }, 20000);
}

#define CONNECT_OR_SKIP(session, kind, ctl)                                                                            \
    do {                                                                                                               \
        QString skip;                                                                                                  \
        const bool ok = connect(session, kind, &skip, ctl);                                                            \
        if (!skip.isEmpty() && kind == Kind::Browser)                                                                  \
            TLM_SKIP_WITHOUT_TOOL(QStringLiteral("Chromium cannot start: ") + skip);                                       \
        QVERIFY2(ok, qPrintable(skip + QLatin1Char(' ') + session.remote.answerError() + QLatin1Char(' ')              \
                                + session.remote.last(QStringLiteral("error")).value(QStringLiteral("message")).toString())); \
    } while (false)

void TestPlatformRemotePeer::connectsAndCarriesText_data()
{
    kinds();
}

void TestPlatformRemotePeer::connectsAndCarriesText()
{
    QFETCH(Kind, kind);
    Session s(*m_engine);
    DataChannel *ctl = nullptr;
    CONNECT_OR_SKIP(s, kind, &ctl);
    QCOMPARE(s.parent->connectionState(), PeerConnectionState::Connected);
    if (kind == Kind::Browser) // the browser reports the channel's sub-protocol: none
        QCOMPARE(s.remote.last(QStringLiteral("channel")).value(QStringLiteral("protocol")).toString(), QString());

    QStringList up, down, got;
    QObject::connect(ctl, &DataChannel::textMessage, this, [&](const QString &t) { got << t; });
    for (int i = 0; i < 200; ++i) {
        up << QStringLiteral("{\"n\":%1}").arg(i);
        ctl->sendText(up.last());
        down << QStringLiteral("child %1").arg(i);
        s.remote.sendText(QStringLiteral("ctl"), down.last());
    }
    QTRY_COMPARE_WITH_TIMEOUT(s.remote.texts(QStringLiteral("ctl")).size(), up.size(), TLM_CONDITION_WAIT_MS);
    QCOMPARE(s.remote.texts(QStringLiteral("ctl")), up);
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), down.size(), TLM_CONDITION_WAIT_MS);
    QCOMPARE(got, down);
}

void TestPlatformRemotePeer::bulkBothWaysByteExact_data()
{
    kinds();
}

void TestPlatformRemotePeer::bulkBothWaysByteExact()
{
    QFETCH(Kind, kind);
    const qint64 total = 64ll * 1024 * 1024;
    Session s(*m_engine);
    DataChannel *ctl = nullptr;
    CONNECT_OR_SKIP(s, kind, &ctl);

    // Parent to child.
    peer::BulkSender sender(ctl, total);
    sender.start();
    QTRY_VERIFY_WITH_TIMEOUT(sender.done(), 60000);
    QCOMPARE(sender.error(), QString());
    QJsonObject report;
    QTRY_VERIFY_WITH_TIMEOUT((s.remote.send({{QStringLiteral("op"), QStringLiteral("report")}, {QStringLiteral("label"), QStringLiteral("ctl")}}),
                              QTest::qWait(100), report = s.remote.last(QStringLiteral("received")),
                              qint64(report.value(QStringLiteral("bytes")).toDouble()) == total),
                             60000);
    if (kind == Kind::Browser)
        QVERIFY(report.value(QStringLiteral("ok")).toBool());
    else
        QCOMPARE(report.value(QStringLiteral("sha256")).toString().toLatin1(), sender.sha256().toHex());

    // Child to parent.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 got = 0;
    QObject::connect(ctl, &DataChannel::binaryMessage, this, [&](const QByteArray &b) {
        hash.addData(b);
        got += b.size();
    });
    s.remote.send({{QStringLiteral("op"), QStringLiteral("bulk")}, {QStringLiteral("label"), QStringLiteral("ctl")}, {QStringLiteral("bytes"), double(total)}});
    QTRY_COMPARE_WITH_TIMEOUT(got, total, 60000);
    QCOMPARE(hash.result(), patternSha256(total));
}

void TestPlatformRemotePeer::pictureInTheNegotiatedCodec_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("childCodecs"); // empty: the child's defaults
    QTest::addColumn<bool>("only");               // the child has no other codec
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("answered"); // the video codecs of the answer; empty: not checked
    const QStringList h264{QStringLiteral("H264")};
    QTest::newRow("browser, defaults") << Kind::Browser << QStringList() << false << QStringLiteral("VP8") << QString();
    QTest::newRow("H.264-only browser") << Kind::Browser << h264 << true << QStringLiteral("H264") << QStringLiteral("H264");
    QTest::newRow("VP9-only browser") << Kind::Browser << QStringList{QStringLiteral("VP9")} << true << QStringLiteral("VP9")
                                      << QStringLiteral("VP9");
    QTest::newRow("browser prefers H.264") << Kind::Browser << QStringList{QStringLiteral("H264"), QStringLiteral("VP8")}
                                           << false << QStringLiteral("VP8") << QString();
    // setCodecPreferences narrows what the browser answers, not what it
    // sends: it answers H.264 alone and sends VP8 on the offer's VP8 type.
    QTest::newRow("browser narrows itself to H.264") << Kind::Browser << h264 << false << QStringLiteral("VP8")
                                                     << QStringLiteral("H264");
    QTest::newRow("child program") << Kind::ChildProgram << QStringList() << false << QStringLiteral("VP8") << QString();
}

void TestPlatformRemotePeer::pictureInTheNegotiatedCodec()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, childCodecs);
    QFETCH(bool, only);
    QFETCH(QString, expected);
    QFETCH(QString, answered);
    Session s(*m_engine);
    QJsonObject video{{QStringLiteral("op"), QStringLiteral("video")}, {QStringLiteral("send"), true}, {QStringLiteral("only"), only}};
    if (!childCodecs.isEmpty())
        video.insert(QStringLiteral("codecs"), QJsonArray::fromStringList(childCodecs));
    s.remote.send(video);
    s.parent->addTransceiver(MediaKind::Video, {TransceiverDirection::RecvOnly, {}, {}, {}});
    VideoRenderer renderer;
    QObject::connect(s.parent.get(), &PeerConnection::track, this, [&](const TrackEvent &e) { renderer.setTrack(e.track); });
    CONNECT_OR_SKIP(s, kind, nullptr);
    // The offer lists VP8 first, then H.264.
    const QString offered = rtpmapNames(s.parent->localDescription()->sdp);
    QVERIFY2(offered.indexOf(QLatin1String("VP8")) >= 0 && offered.indexOf(QLatin1String("VP8")) < offered.indexOf(QLatin1String("H264")),
             qPrintable(offered));
    if (!answered.isEmpty()) {
        const QString answer = s.parent->remoteDescription()->sdp;
        const QString videoPart = answer.mid(answer.indexOf(QLatin1String("m=video ")));
        QCOMPARE(rtpmapNames(videoPart.left(videoPart.indexOf(QLatin1String("\r\nm="), 1)))
                     .remove(QStringLiteral(",RTX"))
                     .remove(QStringLiteral("RTX,")),
                 answered);
    }
    QTRY_VERIFY_WITH_TIMEOUT(renderer.hasFirstFrame(), TLM_CONDITION_WAIT_MS);
    QCOMPARE(renderer.videoSize(), QSize(640, 480));
    QTRY_VERIFY_WITH_TIMEOUT(framesDecoded(runTask(s.parent->getStats())) > 10, TLM_CONDITION_WAIT_MS);
    if (kind == Kind::Browser) {
        s.remote.send({{QStringLiteral("op"), QStringLiteral("stats")}});
        QTRY_VERIFY_WITH_TIMEOUT(!s.remote.last(QStringLiteral("stats")).isEmpty(), TLM_CONDITION_WAIT_MS);
        QCOMPARE(s.remote.last(QStringLiteral("stats")).value(QStringLiteral("codec")).toString().toUpper(),
                 QStringLiteral("VIDEO/") + expected);
    }
}

void TestPlatformRemotePeer::refusedVideoLeavesTheParentStanding()
{
    // A child that decodes none of the offered codecs refuses the video
    // section. The data section leads the bundle, so the refusal takes only
    // the video with it (with video leading, webrtcbin aborted the process).
    Session s(*m_engine);
    s.remote.send({{QStringLiteral("op"), QStringLiteral("video")}, {QStringLiteral("reject"), true}});
    s.parent->addTransceiver(MediaKind::Video, {TransceiverDirection::RecvOnly, {}, {}, {}});
    s.browser = nullptr;
    auto b = std::make_unique<browser::BrowserPeer>();
    if (!b->start(s.remote.relayUrl()) || !QTest::qWaitFor([&] { return s.remote.childConnected(); }, 20000))
        TLM_SKIP_WITHOUT_TOOL(QStringLiteral("Chromium cannot start: ") + b->failure());
    s.child = std::move(b);
    s.parent->createDataChannel(QStringLiteral("ctl"));
    runTask(s.remote.offer());
    QTRY_COMPARE_WITH_TIMEOUT(s.remote.answersApplied(), 1, TLM_CONDITION_WAIT_MS);
    QVERIFY(s.parent->localDescription()->sdp.section(QLatin1String("m="), 1, 1).startsWith(QLatin1String("application 9 ")));
    QVERIFY(s.parent->remoteDescription()->sdp.contains(QLatin1String("m=video 0 ")));
    QTest::qWait(300);
    QVERIFY(s.parent->connectionState() != PeerConnectionState::Closed);
    s.parent->close();
}

void TestPlatformRemotePeer::toneBothWaysWithoutConcealment_data()
{
    QTest::addColumn<SendPath>("path");
    QTest::newRow("call") << SendPath::Call;
    QTest::newRow("group call") << SendPath::GroupCall;
    QTest::newRow("talk") << SendPath::Talk;
    QTest::newRow("camera talk-back") << SendPath::CameraTalkBack;
}

void TestPlatformRemotePeer::toneBothWaysWithoutConcealment()
{
    // The layer's test tone to a browser, sent the way each of the app's
    // paths sends the microphone, and the browser's own tone back. Audio
    // stamped by its arrival time made a browser conceal a third of what it
    // played; stamped from the sample count it conceals next to none.
    QFETCH(SendPath, path);
    DecodedAudio decoded;
    auto mic = runTask(m_engine->getUserMedia(MediaConstraints{}));
    const std::shared_ptr<MediaStreamTrack> track = mic->audioTracks().first();
    {
        Session s(*m_engine);
        // Another participant of the group call, sent the same microphone.
        std::unique_ptr<Session> other;
        RtpTransceiver *talkBack = nullptr;
        s.remote.send({{QStringLiteral("op"), QStringLiteral("tone")}, {QStringLiteral("hz"), kPageToneHz}});
        switch (path) {
        case SendPath::Call:
        case SendPath::GroupCall:
            s.parent->addTransceiver(MediaKind::Audio, {TransceiverDirection::SendRecv, track, {mic}, {}});
            break;
        case SendPath::Talk:
            s.parent->addTrack(track, {mic});
            break;
        case SendPath::CameraTalkBack:
            talkBack = s.parent->addTransceiver(MediaKind::Audio, {TransceiverDirection::SendRecv, {}, {}, {}});
            break;
        }
        if (path == SendPath::GroupCall) {
            other = std::make_unique<Session>(*m_engine);
            other->parent->addTransceiver(MediaKind::Audio, {TransceiverDirection::SendRecv, track, {mic}, {}});
            CONNECT_OR_SKIP((*other), Kind::ChildProgram, nullptr);
        }
        CONNECT_OR_SKIP(s, Kind::Browser, nullptr);
        if (talkBack)
            runTask(talkBack->sender()->replaceTrack(track));

        const auto browserStats = [&] {
            s.remote.forget(QStringLiteral("stats"));
            s.remote.send({{QStringLiteral("op"), QStringLiteral("stats")}});
            (void)QTest::qWaitFor([&] { return !s.remote.last(QStringLiteral("stats")).isEmpty(); }, 20000);
            return s.remote.last(QStringLiteral("stats"));
        };
        const auto samples = [](const QJsonObject &r) { return r.value(QStringLiteral("audioSamplesReceived")).toDouble(); };
        const auto concealed = [](const QJsonObject &r) { return r.value(QStringLiteral("audioConcealedSamples")).toDouble(); };
        // Judged over 10 s of playing on both sides, from a second after the
        // browser began.
        QJsonObject begin;
        QTRY_VERIFY_WITH_TIMEOUT(samples(begin = browserStats()) >= 48000 && decoded.count().received >= 48000,
                                 TLM_CONDITION_WAIT_MS);
        const DecodedAudio::Count layerBegin = decoded.count();
        QJsonObject end;
        QTRY_VERIFY_WITH_TIMEOUT(samples(end = browserStats()) >= samples(begin) + 10 * 48000, 30000);
        const DecodedAudio::Count layerEnd = decoded.count();

        const double received = samples(end) - samples(begin);
        const double hidden = concealed(end) - concealed(begin);
        const double heardHz = end.value(QStringLiteral("audioPeakHz")).toDouble();
        qInfo("browser concealed %.0f of %.0f samples received; heard %.1f Hz", hidden, received, heardHz);
        // With a CPU hog on every core the scheduler decides what arrives in
        // time on both sides; stamping by arrival time concealed a third, far
        // above the bound kept for that case.
        const double bound = qEnvironmentVariableIntValue("TLM_TEST_UNDER_LOAD") == 1 ? 0.10 : 0.01;
        QVERIFY2(hidden <= bound * received, qPrintable(QStringLiteral("%1 of %2 samples concealed").arg(hidden).arg(received)));
        // The analyser's bins are 2.9 Hz wide.
        QVERIFY2(std::abs(heardHz - kLayerToneHz) <= 3, qPrintable(QString::number(heardHz)));

        const double layerReceived = layerEnd.received - layerBegin.received;
        const double layerHidden = layerEnd.concealed - layerBegin.concealed;
        const double layerHz = peakHz(decoded.lastSecond());
        qInfo("layer concealed %.0f of %.0f samples received; heard %.0f Hz", layerHidden, layerReceived, layerHz);
        QVERIFY2(layerReceived >= 9 * 48000, qPrintable(QString::number(layerReceived)));
        QVERIFY2(layerHidden <= bound * layerReceived,
                 qPrintable(QStringLiteral("%1 of %2 samples concealed").arg(layerHidden).arg(layerReceived)));
        QVERIFY2(std::abs(layerHz - kPageToneHz) <= 2, qPrintable(QString::number(layerHz)));
        s.parent->close();
        if (other)
            other->parent->close();
    }
    mic->dispose();
}

void TestPlatformRemotePeer::renegotiationDrivenByNegotiationNeeded_data()
{
    kinds();
}

void TestPlatformRemotePeer::renegotiationDrivenByNegotiationNeeded()
{
    QFETCH(Kind, kind);
    Session s(*m_engine);
    s.remote.send({{QStringLiteral("op"), QStringLiteral("video")}, {QStringLiteral("send"), true}});
    CONNECT_OR_SKIP(s, kind, nullptr);
    // From here on only negotiationNeeded starts an offer, as a session does.
    QObject::connect(s.parent.get(), &PeerConnection::negotiationNeeded, this, [&] { s.remote.offer(); });
    VideoRenderer renderer;
    QObject::connect(s.parent.get(), &PeerConnection::track, this, [&](const TrackEvent &e) { renderer.setTrack(e.track); });
    s.parent->addTransceiver(MediaKind::Video, {TransceiverDirection::RecvOnly, {}, {}, {}});
    QTRY_COMPARE_WITH_TIMEOUT(s.remote.answersApplied(), 2, TLM_CONDITION_WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(renderer.hasFirstFrame(), TLM_CONDITION_WAIT_MS);
    QCOMPARE(s.parent->connectionState(), PeerConnectionState::Connected);
}

void TestPlatformRemotePeer::lostChildReportedWithinBound_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("kill");
    QTest::newRow("browser killed") << Kind::Browser << true;
    QTest::newRow("browser frozen") << Kind::Browser << false;
    QTest::newRow("child program killed") << Kind::ChildProgram << true;
    QTest::newRow("child program frozen") << Kind::ChildProgram << false;
}

void TestPlatformRemotePeer::lostChildReportedWithinBound()
{
    QFETCH(Kind, kind);
    QFETCH(bool, kill);
    Session s(*m_engine);
    DataChannel *ctl = nullptr;
    CONNECT_OR_SKIP(s, kind, &ctl);
    // The clock starts once every process of the child is stopped: until
    // then packets may still come, and the bound runs from the last one.
    kill ? s.child->kill() : s.child->freeze();
    QElapsedTimer clock;
    clock.start();
    // Timed when the state changes, not when this test next polls it.
    qint64 noticed = -1;
    QObject::connect(s.parent.get(), &PeerConnection::connectionStateChanged, this, [&](PeerConnectionState state) {
        if (state == PeerConnectionState::Failed && noticed < 0)
            noticed = clock.elapsed();
    });
    QTRY_COMPARE_WITH_TIMEOUT(s.parent->connectionState(), PeerConnectionState::Failed, 3 * kLossBoundMs);
    QVERIFY2(noticed <= kLossBoundMs, qPrintable(QString::number(noticed)));
    QCOMPARE(ctl->state(), DataChannelState::Closed);
    QVERIFY_THROWS_EXCEPTION(Error, ctl->sendText(QStringLiteral("anyone?")));
    qInfo("loss noticed after %lld ms (bound %d ms)", noticed, kLossBoundMs);
    s.child->kill();
}

void TestPlatformRemotePeer::childCloseClosesParent_data()
{
    kinds();
}

void TestPlatformRemotePeer::childCloseClosesParent()
{
    QFETCH(Kind, kind);
    Session s(*m_engine);
    DataChannel *ctl = nullptr;
    CONNECT_OR_SKIP(s, kind, &ctl);
    QSignalSpy channelStates(ctl, &DataChannel::stateChanged);
    s.remote.send({{QStringLiteral("op"), QStringLiteral("close")}});
    QTRY_COMPARE_WITH_TIMEOUT(ctl->state(), DataChannelState::Closed, kLossBoundMs / 2);
    QTRY_COMPARE_WITH_TIMEOUT(s.parent->connectionState(), PeerConnectionState::Closed, kLossBoundMs / 2);
    QVERIFY(!channelStates.isEmpty());
}

void TestPlatformRemotePeer::parentCloseClosesChildChannels_data()
{
    kinds();
}

void TestPlatformRemotePeer::parentCloseClosesChildChannels()
{
    QFETCH(Kind, kind);
    Session s(*m_engine);
    CONNECT_OR_SKIP(s, kind, nullptr);
    s.remote.markClock();
    s.parent->close();
    QTRY_COMPARE_WITH_TIMEOUT(s.remote.channelState(QStringLiteral("ctl")), QStringLiteral("closed"), TLM_CONDITION_WAIT_MS);
    QVERIFY(s.remote.channelClosedAfterMs(QStringLiteral("ctl")) < 1000);
}

QTEST_MAIN(TestPlatformRemotePeer)
#include "tst_platform_remotepeer.moc"
