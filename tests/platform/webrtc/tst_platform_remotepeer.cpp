// The media layer as the parent, against child peers in other processes:
// headless Chromium (a browser-grade WebRTC stack, as the child devices run)
// and the child-peer program (this layer's own ChildPeer).
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/rtp_transceiver.h"
#include "platform/webrtc/video_renderer.h"
#include "platform/webrtc/webrtc_error.h"
#include "tests/support/browser/browser_peer.h"
#include "tests/support/peer/bulk_sender.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/peer/child_process.h"
#include "tests/support/peer/remote_child.h"
#include "tests/support/run_task.h"
#include "tests/support/required_tools.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace webrtc;
using tlmtest::runTask;

namespace {

constexpr int kLossBoundMs = 2000;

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

} // namespace

Q_DECLARE_METATYPE(Kind)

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
    void browserHearsTheToneWithoutConcealment();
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
    m_engine = std::make_unique<MediaEngine>(peer::testEngineOptions(kLossBoundMs));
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
        s.child = std::make_unique<peer::ChildProcess>(kLossBoundMs);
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
    const QStringList h264{QStringLiteral("H264")};
    QTest::newRow("browser, defaults") << Kind::Browser << QStringList() << false << QStringLiteral("VP8");
    QTest::newRow("H.264-only browser") << Kind::Browser << h264 << true << QStringLiteral("H264");
    QTest::newRow("VP9-only browser") << Kind::Browser << QStringList{QStringLiteral("VP9")} << true << QStringLiteral("VP9");
    QTest::newRow("browser prefers H.264") << Kind::Browser << QStringList{QStringLiteral("H264"), QStringLiteral("VP8")}
                                           << false << QStringLiteral("VP8");
    QTest::newRow("child program") << Kind::ChildProgram << QStringList() << false << QStringLiteral("VP8");
}

void TestPlatformRemotePeer::pictureInTheNegotiatedCodec()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, childCodecs);
    QFETCH(bool, only);
    QFETCH(QString, expected);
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

void TestPlatformRemotePeer::browserHearsTheToneWithoutConcealment()
{
    // Audio stamped by its arrival time made a browser conceal a third of
    // what it played; stamped from the sample count it conceals next to none.
    auto mic = runTask(m_engine->getUserMedia(MediaConstraints{}));
    {
        Session s(*m_engine);
        s.parent->addTransceiver(MediaKind::Audio, {TransceiverDirection::SendRecv, mic->audioTracks().first(), {mic}, {}});
        CONNECT_OR_SKIP(s, Kind::Browser, nullptr);
        const auto audioStats = [&] {
            s.remote.forget(QStringLiteral("stats"));
            s.remote.send({{QStringLiteral("op"), QStringLiteral("stats")}});
            if (!QTest::qWaitFor([&] { return !s.remote.last(QStringLiteral("stats")).isEmpty(); }, 20000))
                return std::pair<double, double>(-1, -1);
            const QJsonObject r = s.remote.last(QStringLiteral("stats"));
            return std::pair(r.value(QStringLiteral("audioSamplesReceived")).toDouble(),
                             r.value(QStringLiteral("audioConcealedSamples")).toDouble());
        };
        // Judged over 10 s of playing, from a second after it began.
        std::pair<double, double> begin;
        QTRY_VERIFY_WITH_TIMEOUT((begin = audioStats()).first >= 48000, TLM_CONDITION_WAIT_MS);
        std::pair<double, double> end;
        QTRY_VERIFY_WITH_TIMEOUT((end = audioStats()).first >= begin.first + 10 * 48000, 30000);
        const double received = end.first - begin.first;
        const double concealed = end.second - begin.second;
        qInfo("browser concealed %.0f of %.0f samples received", concealed, received);
        QVERIFY2(concealed <= 0.01 * received,
                 qPrintable(QStringLiteral("%1 of %2 samples concealed").arg(concealed).arg(received)));
        s.parent->close();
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
    QTRY_COMPARE_WITH_TIMEOUT(s.parent->connectionState(), PeerConnectionState::Failed, 3 * kLossBoundMs);
    const qint64 noticed = clock.elapsed();
    // The slack covers the polling here and the events of the connection's
    // own thread reaching this one (up to 224 ms late seen on a quiet machine).
    QVERIFY2(noticed <= kLossBoundMs + kLossBoundMs / 4, qPrintable(QString::number(noticed)));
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
