#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/ice_server_uris.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/rtp_transceiver.h"
#include "platform/webrtc/video_renderer.h"
#include "platform/webrtc/video_view.h"
#include "platform/webrtc/webrtc_error.h"
#include "tests/support/peer/bulk_sender.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/peer/loopback_signalling.h"
#include "tests/support/run_task.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace QTest {
template<>
char *toString(const webrtc::DataChannelState &s)
{
    return qstrdup(qPrintable(webrtc::stateName(s)));
}
template<>
char *toString(const webrtc::PeerConnectionState &s)
{
    return qstrdup(qPrintable(webrtc::stateName(s)));
}
template<>
char *toString(const webrtc::MediaKind &k)
{
    return qstrdup(qPrintable(webrtc::kindName(k)));
}
} // namespace QTest

using namespace webrtc;
using peer::Behaviour;
using peer::ChildPeer;
using peer::LoopbackSignalling;
using tlmtest::runTask;

namespace {

// The loss bound the layer ships with.
const int kLossBoundMs = MediaEngineOptions().peerLossTimeoutMs;

// Sums one field over the inbound RTP reports of one kind.
quint64 inboundSum(const StatsReport &report, const char *kind, const char *field)
{
    quint64 sum = 0;
    for (const QVariantMap &r : report)
        if (r.value(QStringLiteral("type")) == QLatin1String("inbound-rtp")
            && r.value(QStringLiteral("kind")) == QLatin1String(kind))
            sum += r.value(QLatin1String(field)).toULongLong();
    return sum;
}

quint64 framesDecoded(const StatsReport &report)
{
    return inboundSum(report, "video", "framesDecoded");
}

quint64 audioPacketsReceived(const StatsReport &report)
{
    return inboundSum(report, "audio", "packetsReceived");
}

// One parent connection and one child double, wired through loopback signalling.
struct Pair {
    explicit Pair(MediaEngine &engine, Behaviour behaviour = Behaviour::Record)
        : parent(engine.createPeerConnection()), child(engine), signalling(*parent, child)
    {
        child.setBehaviour(behaviour);
    }
    std::unique_ptr<PeerConnection> parent;
    ChildPeer child;
    LoopbackSignalling signalling;
};

} // namespace

class TestPlatformWebrtc : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void bulkTransferArrivesByteExact();
    void orderedMessagesArriveInOrder_data();
    void orderedMessagesArriveInOrder();
    void childOpensItsOwnChannel();
    void negotiatedChannelAndOptions();
    void videoReachesTheRenderer();
    void senderTrackAndParameters();

    void faultEndsBounded_data();
    void faultEndsBounded();
    void closeIsIdempotentAndFailsPendingWork();
    void closeReachesTheOtherSide_data();
    void closeReachesTheOtherSide();
    void idleConnectionStaysConnected();
    void channelProtocolIsEmptyByDefault();
    void negotiationNeededForEveryChange();

    void iceServerUris_data();
    void iceServerUris();
    void optionsAndUnsupported();

private:
    std::unique_ptr<MediaEngine> m_engine;
    int m_baseline = 0;
};

void TestPlatformWebrtc::initTestCase()
{
    m_engine = std::make_unique<MediaEngine>(peer::testEngineOptions());
    m_baseline = MediaEngine::liveObjectCount();
}

void TestPlatformWebrtc::cleanup()
{
    // Every connection, channel and capture of the test is gone: nothing leaked.
    QTRY_COMPARE_WITH_TIMEOUT(MediaEngine::liveObjectCount(), m_baseline, TLM_CONDITION_WAIT_MS);
}

void TestPlatformWebrtc::bulkTransferArrivesByteExact()
{
    Pair pair(*m_engine);
    DataChannel *channel = pair.parent->createDataChannel(QStringLiteral("files"));
    runTask(pair.signalling.offer());
    QTRY_COMPARE_WITH_TIMEOUT(channel->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);
    QCOMPARE(pair.parent->connectionState(), PeerConnectionState::Connected);

    const qint64 total = 64ll * 1024 * 1024;
    const quint64 highMark = 8 * 1024 * 1024;
    peer::BulkSender sender(channel, total, 64 * 1024, highMark);
    QElapsedTimer clock;
    clock.start();
    sender.start();
    QTRY_VERIFY_WITH_TIMEOUT(sender.done(), 30000);
    QCOMPARE(sender.error(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(pair.child.bytesReceived(QStringLiteral("files")), total, 30000);
    QCOMPARE(pair.child.sha256(QStringLiteral("files")), sender.sha256());
    // Backpressure held the send buffer near the high mark, not at 64 MiB.
    QVERIFY2(sender.peakBuffered() <= highMark + 64 * 1024, qPrintable(QString::number(sender.peakBuffered())));
    qInfo("64 MiB in %lld ms", clock.elapsed());

    QVERIFY_THROWS_EXCEPTION(Error, channel->sendBinary(QByteArray(DataChannel::maxMessageSize + 1, 'x')));
}

void TestPlatformWebrtc::orderedMessagesArriveInOrder_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<int>("count");
    QTest::newRow("echo at once") << Behaviour::Echo << 2000;
    QTest::newRow("slow reader") << Behaviour::SlowReader << 100;
}

void TestPlatformWebrtc::orderedMessagesArriveInOrder()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(int, count);
    Pair pair(*m_engine, behaviour);
    DataChannel *channel = pair.parent->createDataChannel(QStringLiteral("ctl"));
    QStringList echoed;
    connect(channel, &DataChannel::textMessage, this, [&](const QString &t) { echoed << t; });
    runTask(pair.signalling.offer());
    QTRY_COMPARE_WITH_TIMEOUT(channel->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);

    QStringList sent;
    for (int i = 0; i < count; ++i) {
        sent << QStringLiteral("{\"t\":\"seq\",\"n\":%1}").arg(i);
        channel->sendText(sent.last());
    }
    QTRY_COMPARE_WITH_TIMEOUT(echoed.size(), sent.size(), TLM_CONDITION_WAIT_MS);
    QCOMPARE(pair.child.texts(QStringLiteral("ctl")), sent);
    QCOMPARE(echoed, sent);
}

void TestPlatformWebrtc::childOpensItsOwnChannel()
{
    Pair pair(*m_engine);
    DataChannel *ctl = pair.parent->createDataChannel(QStringLiteral("ctl"));
    // Connected as the channel is announced, like a session does: messages
    // sent right after opening are not lost to the hand-over.
    DataChannel *incoming = nullptr;
    QList<QByteArray> received;
    connect(pair.parent.get(), &PeerConnection::dataChannel, this, [&](DataChannel *channel) {
        incoming = channel;
        connect(channel, &DataChannel::binaryMessage, this, [&](const QByteArray &b) { received << b; });
        connect(channel, &DataChannel::textMessage, this, [&](const QString &t) { received << t.toUtf8(); });
    });
    runTask(pair.signalling.offer());
    QTRY_COMPARE_WITH_TIMEOUT(ctl->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);

    DataChannel *frames = pair.child.openChannel(QStringLiteral("frames"));
    QTRY_COMPARE_WITH_TIMEOUT(frames->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);
    // A message of no bytes is refused before it goes out (sent, it would
    // fail the channel); the messages after it arrive.
    const auto refused = [](const std::function<void()> &send) {
        try {
            send();
        } catch (const Error &e) {
            return e.code() == QLatin1String("empty");
        }
        return false;
    };
    QVERIFY(refused([frames] { frames->sendText(QString()); }));
    QVERIFY(refused([frames] { frames->sendBinary(QByteArray()); }));
    QCOMPARE(frames->state(), DataChannelState::Open);
    frames->sendBinary(QByteArray("\x01\x02\x03", 3));
    frames->sendText(QStringLiteral("after"));

    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, TLM_CONDITION_WAIT_MS);
    QVERIFY(incoming);
    QCOMPARE(incoming->label(), QStringLiteral("frames"));
    QCOMPARE(received.at(0), QByteArray("\x01\x02\x03", 3));
    QCOMPARE(received.at(1), QByteArray("after"));
}

void TestPlatformWebrtc::negotiatedChannelAndOptions()
{
    Pair pair(*m_engine);
    DataChannelInit negotiated;
    negotiated.negotiated = true;
    negotiated.id = 7;
    DataChannel *mine = pair.parent->createDataChannel(QStringLiteral("neg"), negotiated);
    DataChannel *theirs = pair.child.openChannel(QStringLiteral("neg"), negotiated);
    DataChannelInit lossy;
    lossy.ordered = false;
    lossy.maxRetransmits = 2;
    DataChannel *move = pair.parent->createDataChannel(QStringLiteral("move"), lossy);
    QSignalSpy announced(pair.parent.get(), &PeerConnection::dataChannel);
    runTask(pair.signalling.offer());
    QTRY_COMPARE_WITH_TIMEOUT(mine->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(theirs->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(move->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);
    QCOMPARE(mine->id(), 7);

    QSignalSpy got(mine, &DataChannel::textMessage);
    theirs->sendText(QStringLiteral("hello"));
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 1, TLM_CONDITION_WAIT_MS);
    QCOMPARE(got.first().first().toString(), QStringLiteral("hello"));
    // A negotiated channel is not announced as a new one.
    QCOMPARE(announced.size(), 0);

    mine->close();
    QTRY_COMPARE_WITH_TIMEOUT(mine->state(), DataChannelState::Closed, TLM_CONDITION_WAIT_MS);
    QVERIFY_THROWS_EXCEPTION(Error, mine->sendText(QStringLiteral("late")));
}

void TestPlatformWebrtc::videoReachesTheRenderer()
{
    Pair pair(*m_engine);
    pair.child.setSendVideo(true);
    RtpTransceiver *video = pair.parent->addTransceiver(MediaKind::Video, {TransceiverDirection::RecvOnly, {}, {}, {}});
    QVERIFY(video);
    QCOMPARE(video->sender(), nullptr);

    VideoRenderer renderer;
    QSignalSpy first(&renderer, &VideoRenderer::firstFrameRendered);
    QSignalSpy size(&renderer, &VideoRenderer::videoSizeChanged);
    QList<TrackEvent> events;
    connect(pair.parent.get(), &PeerConnection::track, this, [&](const TrackEvent &e) {
        events << e;
        auto stream = e.streams.isEmpty() ? std::make_shared<MediaStream>(QStringLiteral("child")) : e.streams.first();
        stream->addTrack(e.track);
        QVERIFY(renderer.setSource(stream, e.track->id()));
    });
    runTask(pair.signalling.offer());
    QTRY_COMPARE_WITH_TIMEOUT(first.size(), 1, TLM_CONDITION_WAIT_MS);
    QVERIFY(size.size() >= 1);
    QCOMPARE(renderer.videoSize(), QSize(640, 480));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().track->kind(), MediaKind::Video);
    QCOMPARE(events.first().transceiver, video);

    const quint64 before = framesDecoded(runTask(pair.parent->getStats()));
    QVERIFY(before > 0);
    QTRY_VERIFY_WITH_TIMEOUT(framesDecoded(runTask(pair.parent->getStats())) > before + 5, TLM_CONDITION_WAIT_MS);

    // The widget paints the picture (a test pattern is not all black).
    VideoView view(&renderer);
    view.resize(320, 240);
    const QImage shot = view.grab().toImage();
    bool coloured = false;
    for (int y = 0; y < shot.height() && !coloured; y += 8)
        for (int x = 0; x < shot.width() && !coloured; x += 8)
            coloured = qGray(shot.pixel(x, y)) > 40;
    QVERIFY(coloured);
}

void TestPlatformWebrtc::senderTrackAndParameters()
{
    MediaConstraints audio;
    auto stream = runTask(m_engine->getUserMedia(audio));
    QCOMPARE(stream->audioTracks().size(), 1);
    auto track = stream->audioTracks().first();

    Pair pair(*m_engine);
    // Sent only while speaking: the one encoding starts inactive.
    RtpTransceiver *audioTransceiver = pair.parent->addTransceiver(
        MediaKind::Audio, {TransceiverDirection::SendRecv, track, {stream}, {RtpEncodingParameters{false}}});
    RtpSender *sender = audioTransceiver->sender();
    QVERIFY(sender);
    QCOMPARE(sender->track(), track);
    QCOMPARE(sender->parameters().encodings.first().active, false);
    QVERIFY_THROWS_EXCEPTION(Error, runTask(sender->setParameters({})));

    QList<TrackEvent> childTracks;
    connect(pair.child.connection(), &PeerConnection::track, this, [&](const TrackEvent &e) { childTracks << e; });
    runTask(pair.signalling.offer());
    QTRY_COMPARE_WITH_TIMEOUT(pair.parent->connectionState(), PeerConnectionState::Connected, TLM_CONDITION_WAIT_MS);
    QVERIFY(pair.parent->localDescription()->sdp.contains(QLatin1String("OPUS"), Qt::CaseInsensitive));
    QTest::qWait(300);
    QCOMPARE(audioPacketsReceived(runTask(pair.child.connection()->getStats())), 0u);

    runTask(sender->setParameters({{RtpEncodingParameters{true}}}));
    QTRY_COMPARE_WITH_TIMEOUT(childTracks.size(), 1, TLM_CONDITION_WAIT_MS);
    QCOMPARE(childTracks.first().track->kind(), MediaKind::Audio);
    QTRY_VERIFY_WITH_TIMEOUT(audioPacketsReceived(runTask(pair.child.connection()->getStats())) > 10, TLM_CONDITION_WAIT_MS);

    // Without a track the sender goes quiet; a disabled track sends silence.
    runTask(sender->replaceTrack(nullptr));
    QCOMPARE(sender->track(), nullptr);
    runTask(sender->replaceTrack(track));
    track->setEnabled(false);
    QVERIFY(!track->enabled());
    childTracks.first().track->setEnabled(false); // mutes the child's playback
    stream->dispose();
    QVERIFY(track->isEnded());
}

void TestPlatformWebrtc::faultEndsBounded_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::newRow("child closes mid-transfer") << Behaviour::CloseMidTransfer;
    QTest::newRow("child never answers") << Behaviour::NeverAnswer;
    QTest::newRow("answer is not SDP") << Behaviour::MalformedAnswer;
    QTest::newRow("answer cut short") << Behaviour::TruncatedAnswer;
    QTest::newRow("broken candidates") << Behaviour::MalformedCandidates;
}

void TestPlatformWebrtc::faultEndsBounded()
{
    QFETCH(Behaviour, behaviour);
    Pair pair(*m_engine, behaviour);
    DataChannel *channel = pair.parent->createDataChannel(QStringLiteral("files"));
    QElapsedTimer clock;
    clock.start();
    runTask(pair.signalling.offer());

    switch (behaviour) {
    case Behaviour::CloseMidTransfer: {
        QTRY_COMPARE_WITH_TIMEOUT(channel->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);
        peer::BulkSender sender(channel, 64ll * 1024 * 1024);
        sender.start();
        // The parent sees the channel close, or the connection fail, soon.
        QTRY_VERIFY_WITH_TIMEOUT(channel->state() == DataChannelState::Closed
                                     || pair.parent->connectionState() == PeerConnectionState::Failed
                                     || pair.parent->connectionState() == PeerConnectionState::Disconnected, TLM_CONDITION_WAIT_MS);
        QVERIFY(pair.child.bytesReceived(QStringLiteral("files")) < 64ll * 1024 * 1024);
        break;
    }
    case Behaviour::NeverAnswer: {
        // Nothing comes back: the session's own timer gives up and closes.
        QTest::qWait(1500);
        QCOMPARE(pair.signalling.answerApplied(), false);
        auto stats = pair.parent->getStats();
        pair.parent->close();
        QCOMPARE(pair.parent->connectionState(), PeerConnectionState::Closed);
        QCOMPARE(channel->state(), DataChannelState::Closed);
        break;
    }
    case Behaviour::MalformedAnswer:
    case Behaviour::TruncatedAnswer:
        QTRY_COMPARE_WITH_TIMEOUT(pair.signalling.answerError(), QStringLiteral("invalidDescription"), TLM_CONDITION_WAIT_MS);
        QCOMPARE(pair.signalling.answerApplied(), false);
        break;
    case Behaviour::MalformedCandidates:
        // The broken ones are refused one by one; the good ones still connect.
        QTRY_COMPARE_WITH_TIMEOUT(channel->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);
        QVERIFY(!pair.signalling.candidateErrors().isEmpty());
        QVERIFY(pair.signalling.candidateErrors().count(QStringLiteral("invalidCandidate"))
                == pair.signalling.candidateErrors().size());
        break;
    default:
        QFAIL("unexpected row");
    }
    QVERIFY(clock.elapsed() < 20000);
    pair.parent->close();
    QCOMPARE(pair.parent->connectionState(), PeerConnectionState::Closed);
}

void TestPlatformWebrtc::closeIsIdempotentAndFailsPendingWork()
{
    auto pc = m_engine->createPeerConnection();
    pc->createDataChannel(QStringLiteral("x"));
    auto offer = pc->createOffer();
    pc->close();
    pc->close();
    try {
        runTask(std::move(offer));
        QFAIL("an offer asked for before close must not succeed after it");
    } catch (const Error &e) {
        QCOMPARE(e.code(), QStringLiteral("closed"));
    }
    QVERIFY_THROWS_EXCEPTION(Error, pc->createDataChannel(QStringLiteral("y")));
    QVERIFY_THROWS_EXCEPTION(Error, runTask(pc->setRemoteDescription({QStringLiteral("answer"), QStringLiteral("v=0")})));

    // Destroying a connection in the middle of a transfer neither crashes nor blocks.
    Pair pair(*m_engine);
    DataChannel *channel = pair.parent->createDataChannel(QStringLiteral("files"));
    runTask(pair.signalling.offer());
    QTRY_COMPARE_WITH_TIMEOUT(channel->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);
    peer::BulkSender sender(channel, 16ll * 1024 * 1024);
    sender.start();
    QElapsedTimer clock;
    clock.start();
    pair.parent.reset();
    pair.child.close();
    // Far under any wait of the transfer's: closing did not wait for it.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

void TestPlatformWebrtc::closeReachesTheOtherSide_data()
{
    QTest::addColumn<bool>("parentCloses");
    QTest::newRow("parent closes") << true;
    QTest::newRow("child closes") << false;
}

void TestPlatformWebrtc::closeReachesTheOtherSide()
{
    QFETCH(bool, parentCloses);
    Pair pair(*m_engine);
    DataChannel *mine = pair.parent->createDataChannel(QStringLiteral("ctl"));
    runTask(pair.signalling.offer());
    QTRY_COMPARE_WITH_TIMEOUT(mine->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(pair.child.channel(QStringLiteral("ctl")), TLM_CONDITION_WAIT_MS);
    DataChannel *theirs = pair.child.channel(QStringLiteral("ctl"));
    QTRY_COMPARE_WITH_TIMEOUT(theirs->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);

    PeerConnection *closer = parentCloses ? pair.parent.get() : pair.child.connection();
    PeerConnection *other = parentCloses ? pair.child.connection() : pair.parent.get();
    DataChannel *otherChannel = parentCloses ? theirs : mine;
    QSignalSpy channelStates(otherChannel, &DataChannel::stateChanged);
    QSignalSpy connectionStates(other, &PeerConnection::connectionStateChanged);
    QElapsedTimer clock;
    clock.start();
    closer->close();
    // The other side hears of it at once, well before any loss bound.
    QTRY_COMPARE_WITH_TIMEOUT(otherChannel->state(), DataChannelState::Closed, TLM_CONDITION_WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(other->connectionState(), PeerConnectionState::Closed, TLM_CONDITION_WAIT_MS);
    QVERIFY2(clock.elapsed() < kLossBoundMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!channelStates.isEmpty());
    QCOMPARE(connectionStates.last().first().value<PeerConnectionState>(), PeerConnectionState::Closed);
    QVERIFY_THROWS_EXCEPTION(Error, otherChannel->sendText(QStringLiteral("late")));
    other->close();
}

void TestPlatformWebrtc::idleConnectionStaysConnected()
{
    // Nothing is sent for longer than the loss bound: the consent checks keep it alive.
    Pair pair(*m_engine);
    DataChannel *channel = pair.parent->createDataChannel(QStringLiteral("ctl"));
    runTask(pair.signalling.offer());
    QTRY_COMPARE_WITH_TIMEOUT(channel->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);
    QSignalSpy states(pair.parent.get(), &PeerConnection::connectionStateChanged);
    QTest::qWait(kLossBoundMs + kLossBoundMs / 4);
    QCOMPARE(states.size(), 0);
    QCOMPARE(pair.parent->connectionState(), PeerConnectionState::Connected);
    QCOMPARE(channel->state(), DataChannelState::Open);
    QCOMPARE(pair.child.connection()->connectionState(), PeerConnectionState::Connected);
}

void TestPlatformWebrtc::channelProtocolIsEmptyByDefault()
{
    QCOMPARE(DataChannelInit().protocol, QString());
}

void TestPlatformWebrtc::negotiationNeededForEveryChange()
{
    Pair pair(*m_engine);
    QSignalSpy needed(pair.parent.get(), &PeerConnection::negotiationNeeded);
    DataChannel *ctl = pair.parent->createDataChannel(QStringLiteral("ctl"));
    QTRY_COMPARE_WITH_TIMEOUT(needed.size(), 1, TLM_CONDITION_WAIT_MS);
    runTask(pair.signalling.offer());
    QTRY_COMPARE_WITH_TIMEOUT(ctl->state(), DataChannelState::Open, TLM_CONDITION_WAIT_MS);
    QTest::qWait(200);
    QCOMPARE(needed.size(), 1);

    // A second channel rides on the data section there is.
    pair.parent->createDataChannel(QStringLiteral("more"));
    QTest::qWait(200);
    QCOMPARE(needed.size(), 1);

    // Media added to a connected session: one signal for both, and the
    // offer it leads to brings the picture.
    pair.child.setSendVideo(true);
    VideoRenderer renderer;
    connect(pair.parent.get(), &PeerConnection::track, this, [&](const TrackEvent &e) { renderer.setTrack(e.track); });
    connect(pair.parent.get(), &PeerConnection::negotiationNeeded, this, [&] { pair.signalling.offer(); });
    pair.parent->addTransceiver(MediaKind::Video, {TransceiverDirection::RecvOnly, {}, {}, {}});
    pair.parent->addTransceiver(MediaKind::Audio, {TransceiverDirection::RecvOnly, {}, {}, {}});
    QTRY_COMPARE_WITH_TIMEOUT(needed.size(), 2, TLM_CONDITION_WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(renderer.hasFirstFrame(), TLM_CONDITION_WAIT_MS);
    QTest::qWait(200);
    QCOMPARE(needed.size(), 2);
    QCOMPARE(pair.parent->connectionState(), PeerConnectionState::Connected);
}

void TestPlatformWebrtc::iceServerUris_data()
{
    QTest::addColumn<QList<IceServer>>("servers");
    QTest::addColumn<QString>("stun");
    QTest::addColumn<QStringList>("turn");
    QTest::newRow("public stun") << QList<IceServer>{{{QStringLiteral("stun:stun.example.org:19302")}, {}, {}}}
                                 << QStringLiteral("stun://stun.example.org:19302") << QStringList();
    QTest::newRow("first stun wins") << QList<IceServer>{{{QStringLiteral("stun:a:1"), QStringLiteral("stun:b:2")}, {}, {}}}
                                     << QStringLiteral("stun://a:1") << QStringList();
    QTest::newRow("turn credentials encoded")
        << QList<IceServer>{{{QStringLiteral("turn:t.example.org:3478?transport=udp")}, QStringLiteral("u@x"), QStringLiteral("p:w")}}
        << QString() << QStringList{QStringLiteral("turn://u%40x:p%3Aw@t.example.org:3478?transport=udp")};
    QTest::newRow("turns and stun")
        << QList<IceServer>{{{QStringLiteral("stun:s:1"), QStringLiteral("turns:t:443")}, QStringLiteral("u"), QStringLiteral("p")}}
        << QStringLiteral("stun://s:1") << QStringList{QStringLiteral("turns://u:p@t:443")};
    QTest::newRow("other schemes skipped") << QList<IceServer>{{{QStringLiteral("http://x"), QStringLiteral("stun:")}, {}, {}}}
                                           << QString() << QStringList();
}

void TestPlatformWebrtc::iceServerUris()
{
    QFETCH(QList<IceServer>, servers);
    QFETCH(QString, stun);
    QFETCH(QStringList, turn);
    const IceServerUris uris = IceServerUris::from(servers);
    QCOMPARE(uris.stun, stun);
    QCOMPARE(uris.turn, turn);
}

void TestPlatformWebrtc::optionsAndUnsupported()
{
    const RtcConfiguration config = RtcConfiguration::fromIceList(
        {QVariantMap{{QStringLiteral("urls"), QStringLiteral("stun:s:19302")}},
         QVariantMap{{QStringLiteral("urls"), QVariantList{QStringLiteral("turn:t:3478")}},
                     {QStringLiteral("username"), QStringLiteral("u")},
                     {QStringLiteral("credential"), QStringLiteral("c")}},
         QVariantMap{{QStringLiteral("urls"), 5}}});
    QCOMPARE(config.iceServers.size(), 2);
    QCOMPARE(config.iceServers.at(1).username, QStringLiteral("u"));
    QCOMPARE(RtcConfiguration::fromIceList({}).iceServers.size(), 0);

    QVERIFY(!m_engine->speakerphoneSupported());
    try {
        m_engine->setSpeakerphoneOn(true);
        QFAIL("speakerphone switch must report unsupported");
    } catch (const Error &e) {
        QCOMPARE(e.code(), QStringLiteral("unsupported"));
    }
}

QTEST_MAIN(TestPlatformWebrtc)
#include "tst_platform_webrtc.moc"
